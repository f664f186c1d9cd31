#include "quilmera/ContractGridState.h"

namespace quilmod {

// JSON, UTF-8: the headings are shown, the names are what the row builder looks up.
const std::string_view kContractGridState = R"json({
  "columns": [
    {"name": "codi", "heading": "Codice", "width": 80},
    {"name": "desc", "heading": "Descrizione", "width": 240},
    {"name": "tape appe", "heading": "Ubicazione apparecchio", "width": 240},
    {"name": "tipo", "heading": "Tipo", "width": 90},
    {"name": "appa codi", "heading": "Cod. apparecchio", "width": 90},
    {"name": "tcne codi", "heading": "Cod. tecnico", "width": 90},
    {"name": "data stip", "heading": "Data stipula", "width": 80},
    {"name": "data iniz", "heading": "Data inizio", "width": 80},
    {"name": "data fine", "heading": "Data fine", "width": 80},
    {"name": "data prnt", "heading": "Data stampa", "width": 80},
    {"name": "data rinn", "heading": "Data rinnovo", "width": 80},
    {"name": "iniz paga", "heading": "Inizio pagamento", "width": 80},
    {"name": "prop", "heading": "Proprietà", "width": 90},
    {"name": "rube nome", "heading": "Intestatario", "width": 200},
    {"name": "impo", "heading": "Importo", "width": 120},
    {"name": "scon", "heading": "Sconto", "width": 120},
    {"name": "tota", "heading": "Totale", "width": 120},
    {"name": "nume rate", "heading": "N. rate", "width": 70},
    {"name": "tipo rata", "heading": "Tipo rata", "width": 70},
    {"name": "acco", "heading": "Acconto", "width": 120},
    {"name": "ries", "heading": "Ries.", "width": 40},
    {"name": "rinn", "heading": "Rinn.", "width": 40},
    {"name": "flgx dasc", "heading": "Dasc.", "width": 40},
    {"name": "flgx prnt", "heading": "Stampato", "width": 60},
    {"name": "nume cont", "heading": "N. contratto", "width": 80},
    {"name": "tecn nome", "heading": "Tecnico", "width": 200},
    {"name": "data disd", "heading": "Data disdetta", "width": 80},
    {"name": "prnt racc", "heading": "Stampa racc.", "width": 80},
    {"name": "tipo disd", "heading": "Disdetta", "width": 170},
    {"name": "codi disd", "heading": "Cod. disd.", "width": 60},
    {"name": "inte", "heading": "Ruolo", "width": 110},
    {"name": "dele", "heading": "Ann.", "width": 40},
    {"name": "inse data", "heading": "Data inserimento", "width": 80},
    {"name": "inse orax", "heading": "Ora inserimento", "width": 90},
    {"name": "modi data", "heading": "Data modifica", "width": 80},
    {"name": "modi orax", "heading": "Ora modifica", "width": 90}
  ],
  "selectionType": 1
}
)json";

}  // namespace quilmod
