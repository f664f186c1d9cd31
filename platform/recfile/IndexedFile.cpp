#include "platform/recfile/IndexedFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <db.h>

#include "platform/recfile/FileName.h"
#include "platform/recfile/KeyOrder.h"
#include "platform/recfile/PrivateLibdb.h"

namespace recfile {
namespace {

enum class Mode { Closed, Input, Output, InputOutput };

// Where the next readNext() comes from.
enum class Position {
  First,    // the first record in the order of the current key (after open)
  Current,  // the record the cursor is on (after a successful start)
  Next,     // the record after the cursor (after a read)
  Ended,    // end of file seen: "10" was given
  None,     // after a failed start, or after "10": "46"
};

std::string keyValue(const KeyDefinition& key, const char* record) {
  std::string value;
  value.reserve(key.length());
  for (const auto& c : key.components) value.append(record + c.offset, c.length);
  return value;
}

DBT dbt(const void* data, std::size_t size) {
  DBT d{};
  d.data = const_cast<void*>(data);
  d.size = static_cast<u_int32_t>(size);
  return d;
}

// A DBT that libdb fills by copying into `area`, never more than its `capacity` bytes: a
// longer item (a damaged length) gives DB_BUFFER_SMALL instead of a copy.
DBT userDbt(void* area, std::size_t capacity, std::size_t size = 0) {
  DBT d{};
  d.data = area;
  d.size = static_cast<u_int32_t>(size);
  d.ulen = static_cast<u_int32_t>(capacity);
  d.flags = DB_DBT_USERMEM;
  return d;
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

FileStatus dbErrorStatus(int error) {
  if (error == ENOENT) return status::FileNotFound;
  if (error == EACCES || error == EPERM || error == EROFS) return status::PermissionDenied;
  if (error == ENOSPC) return status::NoSpace;
  return status::PermanentError;
}

constexpr u_int32_t kPrimeCacheBytes = 4 * 1024 * 1024;

// libdb reports its own diagnostics to stderr unless told otherwise; statuses say it all.
void quietErrors(const DB_ENV*, const char*, const char*) {}

std::uint32_t readCounter(const DBT& data, std::size_t primeLength) {
  if (data.size < primeLength + 4) return 0;
  const auto* p = static_cast<const unsigned char*>(data.data) + primeLength;
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Whether `record` carries the value of `key` that `entry`, an entry of the key's file, holds.
bool carriesKey(const KeyDefinition& key, const char* record, const DBT& entry) {
  const auto* value = static_cast<const char*>(entry.data);
  std::size_t at = 0;
  for (const auto& c : key.components) {
    if (at + c.length > entry.size || std::memcmp(record + c.offset, value + at, c.length) != 0) return false;
    at += c.length;
  }
  return at == entry.size;
}

// The order of the keys (KeyOrder.h), libdb's own, given to each handle: libdb's default
// compares byte by byte, and a search makes a score of comparisons for each record read by
// an alternate key.
int compareKeys(DB*, const DBT* a, const DBT* b) { return detail::compareKeyBytes(a->data, a->size, b->data, b->size); }

}  // namespace

std::size_t KeyDefinition::length() const {
  std::size_t n = 0;
  for (const auto& c : components) n += c.length;
  return n;
}

struct IndexedFile::Impl {
  std::size_t recordLength;
  std::vector<KeyDefinition> keys;  // 0: prime key, then the alternate keys
  Mode mode = Mode::Closed;
  std::string path;
  std::vector<DB*> dbs;
  DBC* cursor = nullptr;
  int currentKey = 0;
  Position position = Position::First;
  // Where libdb copies the keys and data it returns: as long as the longest key, and as
  // the longer of a record and an alternate entry (prime key and counter).
  std::vector<char> keyArea;
  std::vector<char> dataArea;

  Impl(std::size_t length, KeyDefinition prime, std::vector<KeyDefinition> alternates) : recordLength(length) {
    keys.push_back(std::move(prime));
    keys.back().duplicates = false;
    for (auto& k : alternates) keys.push_back(std::move(k));
    std::size_t longestKey = 1;
    for (const auto& k : keys) longestKey = std::max(longestKey, k.length());
    keyArea.resize(longestKey);
    dataArea.resize(std::max(recordLength, keys[0].length() + 4));
  }
  DBT keyOut() { return userDbt(keyArea.data(), keyArea.size()); }
  DBT dataOut() { return userDbt(dataArea.data(), dataArea.size()); }
  // `value` in the key area, where libdb may also return the key it finds.
  DBT keyInOut(const std::string& value) {
    const std::size_t n = std::min(value.size(), keyArea.size());
    std::memcpy(keyArea.data(), value.data(), n);
    return userDbt(keyArea.data(), keyArea.size(), n);
  }

  std::string filePath(std::size_t key) const { return key == 0 ? path : path + "." + std::to_string(key); }

  bool validKeys() const {
    for (const auto& k : keys) {
      if (k.components.empty()) return false;
      for (const auto& c : k.components) {
        if (c.length == 0 || c.offset + c.length > recordLength) return false;
      }
    }
    return recordLength > 0;
  }

  FileStatus open(std::string_view name, Mode wanted);
  FileStatus openDatabase(std::size_t key, Mode wanted);
  FileStatus checkContents();
  FileStatus closeAll();
  void closeCursor();
  FileStatus recordFromCursor(const DBT& key, const DBT& data, char* record);
  FileStatus readPrime(const DBT& primeKey, char* record);
  FileStatus start(int keyNumber, const char* record, std::size_t keyLength);
  FileStatus readNext(char* record);
  bool atLastEntry();
  FileStatus write(const char* record);
  FileStatus nextDuplicateCounter(DB* db, const std::string& key, std::uint32_t& counter, bool& existed);
};

// Opens key file `key` as GnuCOBOL does, with no verify of its pages: open time must
// not grow with the file, a file that a COBOL program holds open while writing must
// open (its meta page lags until that program closes it), and libdb's verifier itself
// aborts on some damaged pages. What is checked is cheap: the file is a B-tree (libdb
// refuses any other kind, and a file that is no database), and its duplicates flag is
// the one the key declares: plain DB_DUP for a key with duplicates (libdb refuses
// DB_DUP on a file created without it), none for the prime key and unique keys.
FileStatus IndexedFile::Impl::openDatabase(std::size_t key, Mode wanted) {
  DB* db = nullptr;
  if (detail::createDatabase(&db) != 0) return status::PermanentError;
  db->set_errcall(db, quietErrors);
  // Reading in the order of an alternate key looks each record up in the prime key file:
  // with libdb's default cache (256 KiB) its inner pages do not stay, and each lookup
  // reads about two pages; with this cache, about one. The cache is this handle's own.
  if (key == 0 && db->set_cachesize(db, 0, kPrimeCacheBytes, 1) != 0) {
    detail::closeDatabase(db);
    return status::PermanentError;
  }
  if (db->set_bt_compare(db, compareKeys) != 0) {
    detail::closeDatabase(db);
    return status::PermanentError;
  }
  if (keys[key].duplicates && db->set_flags(db, DB_DUP) != 0) {
    detail::closeDatabase(db);
    return status::PermanentError;
  }
  // No mapping of the file into memory (libdb maps small read-only files): every page
  // it needs is read, and so checked.
  u_int32_t flags = DB_NOMMAP;
  if (wanted == Mode::Input) flags |= DB_RDONLY;
  if (wanted == Mode::Output) flags |= DB_CREATE | DB_TRUNCATE;
  const std::string file = filePath(key);
  const int rc = db->open(db, nullptr, file.c_str(), nullptr, DB_BTREE, flags, 0666);
  if (rc != 0) {
    detail::closeDatabase(db);
    return wanted == Mode::Output ? detail::createErrorStatus(rc) : dbErrorStatus(rc);
  }
  u_int32_t stored = 0;
  const u_int32_t expected = keys[key].duplicates ? DB_DUP : 0;
  if (db->get_flags(db, &stored) != 0 || (stored & (DB_DUP | DB_DUPSORT | DB_RECNUM)) != expected) {
    detail::closeDatabase(db);
    return status::PermanentError;
  }
  dbs.push_back(db);
  return status::Success;
}

// A file whose key files disagree with its records is damaged: an empty key file
// beside records (an index lost), or records of another length. Only the first entry
// of each key file is read (a few pages, whatever the size of the file).
FileStatus IndexedFile::Impl::checkContents() {
  DBC* c = nullptr;
  if (dbs[0]->cursor(dbs[0], nullptr, &c, 0) != 0) return status::PermanentError;
  DBT k = keyOut();
  DBT d = dataOut();
  const int rc = c->get(c, &k, &d, DB_FIRST);
  c->close(c);
  if (rc == DB_NOTFOUND) return status::Success;
  if (rc == DB_BUFFER_SMALL && k.size <= k.ulen) return status::AttributeConflict;  // a longer record
  if (rc != 0) return status::PermanentError;
  if (d.size != recordLength) return status::AttributeConflict;
  for (std::size_t i = 1; i < dbs.size(); ++i) {
    if (dbs[i]->cursor(dbs[i], nullptr, &c, 0) != 0) return status::PermanentError;
    DBT ak = keyOut();
    DBT ad = dataOut();
    const int arc = c->get(c, &ak, &ad, DB_FIRST);
    c->close(c);
    if (arc != 0) return status::PermanentError;
  }
  return status::Success;
}

FileStatus IndexedFile::Impl::open(std::string_view name, Mode wanted) {
  if (mode != Mode::Closed) return status::AlreadyOpen;
  if (!validKeys()) return status::AttributeConflict;
  if (FileStatus st = detail::linuxPath(name, path); !st.successful()) return st;
  if (wanted != Mode::Output) {
    if (!fileExists(path)) return status::FileNotFound;
    for (std::size_t k = 1; k < keys.size(); ++k) {
      if (!fileExists(filePath(k))) return status::PermanentError;  // never an empty index in its place
    }
  } else {
    for (std::size_t k = 0; k < keys.size(); ++k) ::unlink(filePath(k).c_str());
  }
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (FileStatus st = openDatabase(k, wanted); !st.successful()) {
      closeAll();
      // Every key file was there: libdb gives ENOENT for one too short to hold its meta page.
      return st == status::FileNotFound && wanted != Mode::Output ? status::PermanentError : st;
    }
  }
  if (wanted != Mode::Output) {
    if (FileStatus st = checkContents(); !st.successful()) {
      closeAll();
      return st;
    }
  }
  mode = wanted;
  currentKey = 0;
  position = Position::First;
  return status::Success;
}

void IndexedFile::Impl::closeCursor() {
  if (cursor != nullptr) cursor->close(cursor);
  cursor = nullptr;
}

FileStatus IndexedFile::Impl::closeAll() {
  closeCursor();
  FileStatus st = status::Success;
  for (DB* db : dbs) {
    if (detail::closeDatabase(db) != 0) st = status::PermanentError;
  }
  dbs.clear();
  mode = Mode::Closed;
  return st;
}

FileStatus IndexedFile::Impl::readPrime(const DBT& primeKey, char* record) {
  DBT k = dbt(primeKey.data, std::min<std::size_t>(primeKey.size, keys[0].length()));
  DBT d = dataOut();
  const int rc = dbs[0]->get(dbs[0], nullptr, &k, &d, 0);
  // An alternate entry whose record is missing (a stale or foreign key file): "23", as
  // GnuCOBOL gives it; the next read goes on with the next entry.
  if (rc == DB_NOTFOUND) return status::KeyNotFound;
  if (rc == DB_BUFFER_SMALL) return status::RecordTooLong;
  if (rc != 0) return status::PermanentError;
  if (d.size != recordLength) return status::RecordTooLong;
  // The record found must carry the prime key looked up (see recordFromCursor).
  if (!carriesKey(keys[0], static_cast<const char*>(d.data), k)) return status::PermanentError;
  std::memcpy(record, d.data, recordLength);
  return status::Success;
}

// The record for an entry of the current key: the entry itself for the prime key,
// else the prime record its data names. Either way the record must carry the entry's key
// value: an entry that names another record (damage: an alternate entry's data, or a
// prime entry's item aimed at another record's overflow pages) would list that record
// twice and leave its own out, and a record whose key bytes were changed would be listed
// under a key it does not hold.
FileStatus IndexedFile::Impl::recordFromCursor(const DBT& key, const DBT& data, char* record) {
  if (currentKey == 0) {
    if (data.size != recordLength) return status::RecordTooLong;
    if (!carriesKey(keys[0], static_cast<const char*>(data.data), key)) return status::PermanentError;
    std::memcpy(record, data.data, recordLength);
    return status::Success;
  }
  if (data.size < keys[0].length()) return status::KeyNotFound;  // names no record of this file
  const FileStatus st = readPrime(data, record);
  if (st.successful() && !carriesKey(keys[static_cast<std::size_t>(currentKey)], record, key))
    return status::PermanentError;
  return st;
}

FileStatus IndexedFile::Impl::start(int keyNumber, const char* record, std::size_t keyLength) {
  if (mode != Mode::Input && mode != Mode::InputOutput) return status::ReadNotAllowed;
  if (keyNumber < 0 || static_cast<std::size_t>(keyNumber) >= keys.size()) return status::KeyNotFound;
  const KeyDefinition& key = keys[static_cast<std::size_t>(keyNumber)];
  std::string value = keyValue(key, record);
  if (keyLength > 0 && keyLength < value.size()) value.resize(keyLength);
  closeCursor();
  currentKey = keyNumber;
  DB* db = dbs[static_cast<std::size_t>(keyNumber)];
  if (db->cursor(db, nullptr, &cursor, 0) != 0) {
    cursor = nullptr;
    position = Position::None;
    return status::PermanentError;
  }
  DBT k = keyInOut(value);
  DBT d = dataOut();
  const int rc = cursor->get(cursor, &k, &d, DB_SET_RANGE);
  if (rc == 0) {
    position = Position::Current;
    return status::Success;
  }
  position = Position::None;
  if (rc != DB_NOTFOUND) closeCursor();
  return rc == DB_NOTFOUND ? status::KeyNotFound : status::PermanentError;
}

// Whether the cursor, at the end of a reading in key order, is on the last entry of the
// key. The reading follows the chain of leaves; a leaf whose next-page link was lost
// ends it early. The last entry, found from the root down, says where it must end.
bool IndexedFile::Impl::atLastEntry() {
  DB* db = dbs[static_cast<std::size_t>(currentKey)];
  DBC* last = nullptr;
  if (db->cursor(db, nullptr, &last, 0) != 0) return false;
  DBT k = keyOut();
  DBT d = dataOut();
  int same = 1;
  const bool found = last->get(last, &k, &d, DB_LAST) == 0 && cursor->cmp(cursor, last, &same, 0) == 0;
  last->close(last);
  return found && same == 0;
}

FileStatus IndexedFile::Impl::readNext(char* record) {
  if (mode != Mode::Input && mode != Mode::InputOutput) return status::ReadNotAllowed;
  if (position == Position::None) return status::NoNextRecord;
  if (position == Position::Ended) {
    position = Position::None;
    return status::NoNextRecord;
  }
  if (cursor == nullptr) {
    DB* db = dbs[static_cast<std::size_t>(currentKey)];
    if (db->cursor(db, nullptr, &cursor, 0) != 0) {
      cursor = nullptr;
      return status::PermanentError;
    }
  }
  DBT k = keyOut();
  DBT d = dataOut();
  const u_int32_t how = position == Position::First ? DB_FIRST : position == Position::Current ? DB_CURRENT : DB_NEXT;
  const int rc = cursor->get(cursor, &k, &d, how);
  if (rc == DB_NOTFOUND) {
    position = Position::None;
    if (how == DB_FIRST || atLastEntry()) return status::EndOfFile;
    closeCursor();  // the chain of leaves ended before the last one: damage
    return status::PermanentError;
  }
  position = Position::Next;
  // An entry longer than any this file holds: a record of another length on the prime
  // key, damage on another.
  if (rc == DB_BUFFER_SMALL && currentKey == 0 && k.size <= k.ulen) return status::RecordTooLong;
  const FileStatus st = rc == 0 ? recordFromCursor(k, d, record) : status::PermanentError;
  if (st == status::PermanentError) {
    // Damage, met in the key file or in the record an entry names: the cursor is not used
    // again (libdb may have left it on a page it could not read); the reads after this
    // one give "46", as after a failed start.
    closeCursor();
    position = Position::None;
  }
  return st;
}

// One more than the highest counter stored for `key` in a duplicates key file.
FileStatus IndexedFile::Impl::nextDuplicateCounter(DB* db, const std::string& key, std::uint32_t& counter,
                                                   bool& existed) {
  counter = 1;
  existed = false;
  DBC* c = nullptr;
  if (db->cursor(db, nullptr, &c, 0) != 0) return status::PermanentError;
  DBT k = keyInOut(key);
  DBT d = dataOut();
  int rc = c->get(c, &k, &d, DB_SET);
  while (rc == 0) {
    existed = true;
    counter = std::max(counter, readCounter(d, keys[0].length()) + 1);
    rc = c->get(c, &k, &d, DB_NEXT_DUP);
  }
  c->close(c);
  return rc == DB_NOTFOUND ? status::Success : status::PermanentError;
}

FileStatus IndexedFile::Impl::write(const char* record) {
  if (mode != Mode::Output && mode != Mode::InputOutput) return status::WriteNotAllowed;
  const std::string prime = keyValue(keys[0], record);
  std::vector<std::string> alternates;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    alternates.push_back(keyValue(keys[i], record));
    if (keys[i].duplicates) continue;
    DBT k = dbt(alternates.back().data(), alternates.back().size());
    DBT d = dataOut();
    const int rc = dbs[i]->get(dbs[i], nullptr, &k, &d, 0);
    if (rc == 0) return status::DuplicateKey;
    if (rc != DB_NOTFOUND) return status::PermanentError;
  }
  DBT pk = dbt(prime.data(), prime.size());
  DBT pd = dbt(record, recordLength);
  const int rc = dbs[0]->put(dbs[0], nullptr, &pk, &pd, DB_NOOVERWRITE);
  if (rc == DB_KEYEXIST) return status::DuplicateKey;
  if (rc != 0) return dbErrorStatus(rc);
  bool duplicateStored = false;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    std::string data = prime;
    if (keys[i].duplicates) {
      std::uint32_t counter = 0;
      bool existed = false;
      if (FileStatus st = nextDuplicateCounter(dbs[i], alternates[i - 1], counter, existed); !st.successful())
        return st;
      duplicateStored = duplicateStored || existed;
      for (int b = 0; b < 4; ++b) data.push_back(static_cast<char>(counter >> (8 * b) & 0xFF));
    }
    DBT ak = dbt(alternates[i - 1].data(), alternates[i - 1].size());
    DBT ad = dbt(data.data(), data.size());
    if (const int arc = dbs[i]->put(dbs[i], nullptr, &ak, &ad, 0); arc != 0) return dbErrorStatus(arc);
  }
  return duplicateStored ? status::DuplicateAlternateKey : status::Success;
}

IndexedFile::IndexedFile(std::size_t recordLength, KeyDefinition primeKey, std::vector<KeyDefinition> alternateKeys)
    : recordLength_(recordLength),
      impl_(std::make_unique<Impl>(recordLength, std::move(primeKey), std::move(alternateKeys))) {}

IndexedFile::~IndexedFile() {
  if (isOpen()) close();
}

FileStatus IndexedFile::openInput(std::string_view name) { return impl_->open(name, Mode::Input); }
FileStatus IndexedFile::openInputOutput(std::string_view name) { return impl_->open(name, Mode::InputOutput); }
FileStatus IndexedFile::openOutput(std::string_view name) { return impl_->open(name, Mode::Output); }

FileStatus IndexedFile::start(int keyNumber, const char* record, std::size_t keyLength) {
  return impl_->start(keyNumber, record, keyLength);
}

FileStatus IndexedFile::readNext(char* record) { return impl_->readNext(record); }
FileStatus IndexedFile::write(const char* record) { return impl_->write(record); }

FileStatus IndexedFile::close() {
  if (!isOpen()) return status::NotOpen;
  return impl_->closeAll();
}

bool IndexedFile::isOpen() const { return impl_->mode != Mode::Closed; }
const std::string& IndexedFile::path() const { return impl_->path; }

}  // namespace recfile
