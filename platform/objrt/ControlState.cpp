/*
 * Keeps the registry of control classes, converts text between host code page bytes and Qt
 * strings, and reads and writes the JSON control state. ReadControlState checks the fields one by
 * one and stops at the first fault, with its reason in `error`; WriteControlState writes every
 * field, defaults included. Registering and finding go through the same name normalisation, so
 * "OBJRT.GRID " and "objrt.grid" name one class.
 */
#include "platform/objrt/ControlState.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include "platform/codepage/Codepage.h"

namespace objrt {
namespace {

std::string trimmedClassName(std::string_view name) {
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.remove_suffix(1);
  std::string key(name);
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  return key;
}

std::map<std::string, ControlState>& classes() {
  // Seeded with the grid class and an empty state (no columns, selection type 1); registering
  // under that name replaces it.
  static std::map<std::string, ControlState> c{{kGridClassName, ControlState{}}};
  return c;
}

}  // namespace

QString HostToQString(std::string_view bytes) { return QString::fromUtf8(codepage::HostToUtf8(bytes)); }

// 0 stands both for the byte 0 and for no byte at all; QStringToHost tells the two apart by the
// character.
int HostByteOf(char32_t character) { return codepage::ByteOf(character).value_or(0); }

std::string QStringToHost(const QString& text) {
  std::string out;
  for (const char32_t c : text.toUcs4()) {
    const int b = HostByteOf(c);
    // U+0000 keeps byte 0, while any other character with no byte becomes '?'.
    out.push_back(b == 0 && c != 0 ? '?' : static_cast<char>(b));
  }
  return out;
}

std::optional<ControlState> ReadControlState(std::string_view bytes, std::string& error) {
  QJsonParseError parseError{};
  const QJsonDocument doc =
      QJsonDocument::fromJson(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), &parseError);
  if (parseError.error != QJsonParseError::NoError) {
    error =
        "not JSON (" + parseError.errorString().toStdString() + " at byte " + std::to_string(parseError.offset) + ")";
    return std::nullopt;
  }
  if (!doc.isObject()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  const QJsonObject root = doc.object();
  ControlState state;
  const QJsonValue columns = root.value("columns");
  // A missing "columns" reads as an empty array below, so the state has no columns; only a present
  // non-array value is an error.
  if (!columns.isUndefined() && !columns.isArray()) {
    error = "\"columns\" is not an array";
    return std::nullopt;
  }
  int index = 0;
  for (const QJsonValue& v : columns.toArray()) {
    const QJsonObject c = v.toObject();
    // toObject gives an empty object for a non-object, so isObject is checked as well.
    if (!v.isObject() || !c.value("name").isString()) {
      error = "column " + std::to_string(index) + " has no \"name\" text";
      return std::nullopt;
    }
    ColumnInfo column;
    const QString name = c.value("name").toString();
    column.name = QStringToHost(name);
    // A heading that is missing or not text falls back to the name as read, before its conversion
    // to the host code page.
    column.heading = c.value("heading").isString() ? c.value("heading").toString() : name;
    if (c.contains("width")) {
      const QJsonValue w = c.value("width");
      // The width must be a JSON number within range before rounding: 80.5 gives 81 (lround rounds
      // halves away from zero), 10000.4 is rejected.
      if (!w.isDouble() || w.toDouble() < 0 || w.toDouble() > 10000) {
        error = "column " + std::to_string(index) + " has a width that is not a number from 0 to 10000";
        return std::nullopt;
      }
      column.width = static_cast<int>(std::lround(w.toDouble()));
    }
    state.columns.push_back(std::move(column));
    ++index;
  }
  if (root.contains("selectionType")) {
    const int type = root.value("selectionType").toInt(-1);
    // A text such as "1" gives -1 from toInt and fails; isDouble rejects any other value that is
    // not a number.
    if (type < 0 || type > 2 || !root.value("selectionType").isDouble()) {
      error = "\"selectionType\" is not 0, 1 or 2";
      return std::nullopt;
    }
    state.selectionType = type;
  }
  return state;
}

std::string WriteControlState(const ControlState& state) {
  QJsonArray columns;
  for (const ColumnInfo& c : state.columns) {
    columns.append(QJsonObject{{"name", HostToQString(c.name)}, {"heading", c.heading}, {"width", c.width}});
  }
  const QJsonObject root{{"columns", columns}, {"selectionType", state.selectionType}};
  return QJsonDocument(root).toJson(QJsonDocument::Compact).toStdString();
}

void RegisterControlClass(std::string_view name, ControlState state) {
  // operator[] inserts the class or replaces the state of one with the same normalised name.
  classes()[trimmedClassName(name)] = std::move(state);
}

std::optional<ControlState> FindControlClass(std::string_view name) {
  const auto it = classes().find(trimmedClassName(name));
  if (it == classes().end()) return std::nullopt;
  // A copy is returned, so a caller's changes never reach the registry.
  return it->second;
}

}  // namespace objrt
