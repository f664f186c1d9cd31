#!/usr/bin/env python3
"""Writes the sample invoice fattura.tqw (a print-command file in Windows-1252 with
CR LF line ends) and its logo picture logo.png, drawn here pixel by pixel."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def text(x, y, font, size, s, align=" ", bold=False, italic=False, underline=False):
    return ("TEXT      %5d%5d%-15s%6d%s%s%s%s%s" % (
        x, y, font, size, align, "S" if bold else "N", "S" if italic else "N",
        "S" if underline else "N", s))


def line(x1, y1, x2, y2, width=1000, style=0, kw="LINE      "):
    return "%s%5d%5d%5d%5d%6d%d" % (kw, x1, y1, x2, y2, width, style)


def box(x1, y1, x2, y2, width=1000):
    return "BOX       %5d%5d%5d%5d%6d" % (x1, y1, x2, y2, width)


def circle(x, y, r):
    return "CIRCLE    %05d%05d%05d" % (x, y, r)


def picture(x1, y1, x2, y2, path):
    return "PICTURE   %5d%5d%5d%5d%-50s" % (x1, y1, x2, y2, path)


ITEMS = [
    ("LAV-0012", "Lavatrice Quintrel Aqua 8 kg classe A", 1, "549,00"),
    ("ASC-0040", "Asciugatrice a pompa di calore 9 kg", 1, "689,00"),
    ("FRI-2210", "Frigorifero combinato No Frost 360 l", 1, "799,00"),
    ("INS-0001", "Installazione e collaudo a domicilio", 3, "45,00"),
    ("GAR-0005", "Estensione di garanzia 5 anni (è inclusa l'assistenza)", 3, "79,00"),
    ("TRA-0002", "Trasporto al piano e ritiro dell'usato", 1, "30,00"),
    ("CAV-0100", "Tubo di carico inox 2 m", 2, "18,50"),
    ("FIL-0033", "Filtro anticalcare con cartuccia", 2, "24,90"),
]
MORE = [
    ("LAV-0031", "Lavastoviglie da incasso 14 coperti", 1, "629,00"),
    ("FOR-0450", "Forno multifunzione ventilato 72 l", 1, "459,00"),
    ("PIA-0120", "Piano cottura a induzione 4 zone", 1, "529,00"),
    ("CAP-0077", "Cappa aspirante in acciaio, 90 cm", 1, "249,00"),
    ("INS-0001", "Installazione e collaudo a domicilio", 4, "45,00"),
    ("SMA-0009", "Smaltimento RAEE dei vecchi apparecchi", 4, "15,00"),
]


def header(out, page):
    out.append(picture(700, 600, 2500, 1500, r"samples\documents\logo.png"))
    out.append(text(2800, 650, "Arial", 16000, "Quintrel Elettrodomestici S.r.l.", bold=True))
    out.append(text(2800, 1100, "Times New Roman", 10000, "Via dei Mille 41 - 40121 Bologna (BO)", italic=True))
    out.append(text(2800, 1350, "Times New Roman", 10000, "P.IVA 01234567890 - tel. 051 0000000", italic=True))
    out.append(text(11200, 700, "Arial", 14000, "FATTURA N. 2024/0157", align="R", bold=True))
    out.append(text(11200, 1100, "Arial", 10000, "del 16/12/2024", align="R"))
    out.append(text(11200, 1350, "Arial", 9000, "Pagina %d di 3" % page, align="R"))
    out.append(line(700, 1800, 11200, 1800, 6000))


def footer(out):
    out.append(line(700, 16000, 11200, 16000, 1000, 2))
    out.append(text(5950, 16100, "Arial", 8000,
                    "Quintrel Elettrodomestici S.r.l. - Capitale sociale € 50.000 i.v. - "
                    "Società soggetta a direzione e coordinamento", align="C"))


def table_head(out, y):
    out.append(box(700, y, 11200, y + 400, 3000))
    out.append(text(800, y + 80, "Arial", 9000, "Codice", bold=True))
    out.append(text(2300, y + 80, "Arial", 9000, "Descrizione", bold=True))
    out.append(text(8200, y + 80, "Arial", 9000, "Q.tà", align="C", bold=True))
    out.append(text(9600, y + 80, "Arial", 9000, "Prezzo €", align="R", bold=True))
    out.append(text(11100, y + 80, "Arial", 9000, "Importo €", align="R", bold=True))


def amount(price, qty):
    cents = int(price.replace(",", "")) * qty
    return ("%d,%02d" % (cents // 100, cents % 100)), cents


def rows(out, y, items):
    total = 0
    for code, desc, qty, price in items:
        imp, cents = amount(price, qty)
        total += cents
        out.append(text(800, y, "Courier New", 9000, code))
        out.append(text(2300, y, "Arial", 9000, desc))
        out.append(text(8200, y, "Arial", 9000, str(qty), align="C"))
        out.append(text(9600, y, "Arial", 9000, price, align="R"))
        out.append(text(11100, y, "Arial", 9000, imp, align="R"))
        out.append(line(700, y + 330, 11200, y + 330, 1000, 1))
        y += 400
    return y, total


def euro(cents):
    s = "%d" % (cents // 100)
    groups = []
    while len(s) > 3:
        groups.insert(0, s[-3:])
        s = s[:-3]
    groups.insert(0, s)
    return "%s,%02d" % (".".join(groups), cents % 100)


def page1(out):
    out.append("FILE      Fattura 2024/0157 - Rossi Mario     ")
    header(out, 1)
    out.append(text(700, 2000, "Arial", 9000, "Spett.le", italic=True))
    out.append(box(6200, 2000, 11200, 3500, 2000))
    out.append(text(6400, 2150, "Arial", 11000, "Rossi Mario", bold=True))
    out.append(text(6400, 2500, "Arial", 10000, "Via Sant'Isaia 7"))
    out.append(text(6400, 2800, "Arial", 10000, "40123 Bologna (BO) - Città metropolitana"))
    out.append(text(6400, 3100, "Arial", 9000, "C.F. RSSMRA70A01A944X"))
    out.append(text(700, 2400, "Arial", 10000, "Contratto n. 88231", underline=True))
    out.append(text(700, 2750, "Arial", 10000, "Pagamento: bonifico a 30 giorni"))
    table_head(out, 3900)
    y, total = rows(out, 4500, ITEMS)
    out.append(line(700, 3900, 700, y, 3000))
    out.append(line(11200, 3900, 11200, y, 3000))
    out.append(line(700, y, 11200, y, 3000))
    out.append(text(11100, y + 200, "Arial", 10000, "Riporto: " + euro(total), align="R", italic=True))
    footer(out)
    return total


def page2(out, carried):
    header(out, 2)
    table_head(out, 2000)
    out.append(text(11100, 2600, "Arial", 9000, "Riporto " + euro(carried), align="R", italic=True))
    y, total = rows(out, 3000, MORE)
    total += carried
    out.append(line(700, 2000, 700, y, 3000))
    out.append(line(11200, 2000, 11200, y, 3000))
    out.append(line(700, y, 11200, y, 3000))
    taxable = total
    vat = (taxable * 22 + 50) // 100
    y += 400
    out.append(box(7200, y, 11200, y + 1500, 4000))
    out.append(text(7400, y + 150, "Arial", 10000, "Imponibile"))
    out.append(text(11000, y + 150, "Arial", 10000, euro(taxable), align="R"))
    out.append(text(7400, y + 550, "Arial", 10000, "IVA 22 %"))
    out.append(text(11000, y + 550, "Arial", 10000, euro(vat), align="R"))
    out.append(line(7200, y + 950, 11200, y + 950, 2000, 0))
    out.append(text(7400, y + 1050, "Arial", 12000, "Totale €", bold=True))
    out.append(text(11000, y + 1050, "Arial", 12000, euro(taxable + vat), align="R", bold=True))
    out.append(circle(4200, y + 750, 650))
    out.append(text(4200, y + 620, "Arial", 12000, "PAGATO", align="C", bold=True))
    out.append(line(3300, y + 1500, 5100, y, 1000, 3, kw="BOXPI     "))
    footer(out)


def page3(out):
    header(out, 3)
    out.append(text(5950, 2100, "Times New Roman", 14000, "Condizioni generali di vendita", align="C", bold=True))
    conditions = [
        "1. La merce viaggia a rischio e pericolo del committente.",
        "2. La garanzia decorre dalla data di consegna ed è valida su tutto il territorio.",
        "3. Eventuali reclami vanno inoltrati entro otto giorni dal ricevimento.",
        "4. Per ogni controversia è competente il Foro di Bologna.",
        "5. I dati personali sono trattati secondo la normativa vigente (GDPR).",
    ]
    y = 2800
    for c in conditions:
        out.append(text(900, y, "Times New Roman", 11000, c))
        y += 450
    out.append(line(900, y + 200, 11000, y + 200, 1000, 4))
    out.append(text(900, y + 600, "Arial", 10000, "Firma del cliente per accettazione"))
    out.append(line(900, y + 1600, 5000, y + 1600, 2000, 0))
    out.append(text(10800, y + 500, "Arial", 10000, "Timbro e firma", align="R"))
    out.append(circle(9300, y + 1300, 800))
    out.append(box(7800, y + 300, 11000, y + 2300, 1000))
    footer(out)


def write_document():
    out = []
    out.append("PAG001")
    total = page1(out)
    out.append("PAG  2")
    page2(out, total)
    out.append("PAG3  ")
    page3(out)
    data = "\r\n".join(out) + "\r\n"
    with open(os.path.join(HERE, "fattura.tqw"), "wb") as f:
        f.write(data.encode("cp1252"))


def png(path, width, height, pixel):
    raw = b""
    for y in range(height):
        raw += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def logo(x, y):
    # A blue rounded badge with a white "Q" ring and an orange tail, on white.
    w, h = 120, 60
    cx, cy = 30, 30
    d2 = (x - cx) ** 2 + (y - cy) ** 2
    if 16 ** 2 <= d2 <= 24 ** 2:
        return (255, 255, 255) if x < 56 else (20, 70, 160)
    if 36 <= x - 0 <= 50 and 38 <= y <= 52 and abs((x - 36) - (y - 38)) <= 3:
        return (240, 130, 20)
    in_badge = 4 <= x < w - 4 and 4 <= y < h - 4
    if in_badge:
        if 62 <= x <= 110 and y in range(18, 24):
            return (255, 255, 255)
        if 62 <= x <= 96 and y in range(30, 35):
            return (200, 220, 255)
        if 62 <= x <= 104 and y in range(40, 44):
            return (200, 220, 255)
        return (20, 70, 160)
    return (255, 255, 255)


if __name__ == "__main__":
    write_document()
    png(os.path.join(HERE, "logo.png"), 120, 60, logo)
