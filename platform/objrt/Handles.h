#pragma once
// The handle table: the 4-byte references that records carry (window handles, object
// references, addresses of host memory blocks) are 32-bit handles from this one table.
//
// A handle is never issued twice. An unknown or released handle, one of another kind,
// or one whose window or control has been destroyed, resolves to nothing (a null
// object), never to a stale pointer. The host registers its windows and memory blocks
// through the C functions of HostApi.h.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include <QPointer>

class QObject;
class QWidget;

namespace objrt {

using Handle = std::uint32_t;  // 0 is the null reference

// A window or control: the same object always gets the same handle.
Handle handleOfObject(QObject* object);
// The object behind a window or control handle; null when unknown, released or destroyed.
QObject* objectOf(Handle handle);
QWidget* widgetOf(Handle handle);

// A block of host memory: a pointer and a length.
Handle registerBlock(void* address, std::size_t length);
// The registered bytes of a block handle; empty for anything else.
std::span<char> blockOf(Handle handle);

// Any other object the run-time hands out by reference (event objects).
Handle registerShared(std::shared_ptr<void> object, int kind);
std::shared_ptr<void> sharedOf(Handle handle, int kind);

// Forgets the handle; later look-ups give nothing. Releasing an unknown handle does nothing.
void releaseHandle(Handle handle);

}  // namespace objrt
