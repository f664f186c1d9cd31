/*
 * Keeps one process-wide table that maps 32-bit handles to three kinds of entry: QObjects held
 * through QPointer, host memory blocks as an address and length, and shared_ptr objects tagged
 * with an integer kind. Every register call takes a fresh handle from a counter that only counts
 * up, so a released handle is not handed out again. A second map from object address to handle
 * lets a live object get back the handle it already has. Each lookup checks the entry's kind and
 * answers null or empty on a mismatch, and a destroyed QObject reads as null through its QPointer.
 */
#include "platform/objrt/Handles.h"

#include <unordered_map>
#include <variant>

#include <QWidget>

namespace objrt {
namespace {

// The table does not own the block; it only keeps the bounds that blockOf answers.
struct Block {
  char* address;
  std::size_t length;
};

// The kind is compared on every lookup, so a handle registered under one kind answers nothing when
// asked for under another.
struct Shared {
  std::shared_ptr<void> object;
  int kind;
};

using Entry = std::variant<QPointer<QObject>, Block, Shared>;

struct Table {
  std::unordered_map<Handle, Entry> entries;
  std::unordered_map<const QObject*, Handle> objectHandles;
  // Handles start high so that a small number written by mistake names nothing.
  Handle next = 0x00010000;
};

// Built on first use, so handles can be issued from any caller without a separate setup step.
Table& table() {
  static Table t;
  return t;
}

Handle issue(Entry entry) {
  Table& t = table();
  if (t.next == 0) return 0;  // all four thousand million handles used: no more
  // Post-increment hands out the current value; the counter reaching 0 by wrapping is what ends
  // issuing.
  const Handle h = t.next++;
  t.entries.emplace(h, std::move(entry));
  return h;
}

// The pointer stays usable until that entry is erased by releaseHandle.
const Entry* find(Handle handle) {
  const auto it = table().entries.find(handle);
  return it == table().entries.end() ? nullptr : &it->second;
}

}  // namespace

Handle handleOfObject(QObject* object) {
  if (object == nullptr) return 0;
  Table& t = table();
  if (const auto it = t.objectHandles.find(object); it != t.objectHandles.end()) {
    // The same address may belong to a new object after the old one was destroyed.
    const Entry* e = find(it->second);
    const auto* p = e != nullptr ? std::get_if<QPointer<QObject>>(e) : nullptr;
    if (p != nullptr && p->data() == object) return it->second;
    // A stale mapping is dropped and a fresh handle is issued below, so the old handle keeps
    // resolving to nothing rather than to the new object.
    t.objectHandles.erase(it);
  }
  const Handle h = issue(QPointer<QObject>(object));
  // A failed issue (0) leaves no mapping behind.
  if (h != 0) t.objectHandles[object] = h;
  return h;
}

QObject* objectOf(Handle handle) {
  const Entry* e = find(handle);
  // get_if gives null for block and shared entries, so those handles never resolve to an object
  // here.
  const auto* p = e != nullptr ? std::get_if<QPointer<QObject>>(e) : nullptr;
  return p != nullptr ? p->data() : nullptr;
}

QWidget* widgetOf(Handle handle) { return qobject_cast<QWidget*>(objectOf(handle)); }

Handle registerBlock(void* address, std::size_t length) {
  // A null address is answered with the null handle and is never entered in the table.
  if (address == nullptr) return 0;
  return issue(Block{static_cast<char*>(address), length});
}

std::span<char> blockOf(Handle handle) {
  const Entry* e = find(handle);
  const auto* b = e != nullptr ? std::get_if<Block>(e) : nullptr;
  return b != nullptr ? std::span<char>(b->address, b->length) : std::span<char>();
}

Handle registerShared(std::shared_ptr<void> object, int kind) {
  if (!object) return 0;
  return issue(Shared{std::move(object), kind});
}

std::shared_ptr<void> sharedOf(Handle handle, int kind) {
  const Entry* e = find(handle);
  const auto* s = e != nullptr ? std::get_if<Shared>(e) : nullptr;
  // Example: an object registered with kind 1 and asked for with kind 2 answers nullptr, the same
  // as an unknown handle.
  return s != nullptr && s->kind == kind ? s->object : nullptr;
}

void releaseHandle(Handle handle) {
  Table& t = table();
  const auto it = t.entries.find(handle);
  if (it == t.entries.end()) return;
  if (const auto* p = std::get_if<QPointer<QObject>>(&it->second)) {
    const auto o = t.objectHandles.find(p->data());
    // Only a mapping that still points at this handle is erased; a reused address already mapped
    // to a newer handle keeps that mapping.
    if (o != t.objectHandles.end() && o->second == handle) t.objectHandles.erase(o);
  }
  t.entries.erase(it);
}

}  // namespace objrt
