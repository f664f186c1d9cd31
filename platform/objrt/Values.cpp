// Plain values of the class library: character arrays, safe arrays, streams and
// dictionaries.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/objrt/Classes.h"
#include "platform/objrt/Objects.h"

namespace objrt {

const std::string& Stream::bytes() const {
  // A null stream answers this empty static so that a reference can always be returned.
  static const std::string none;
  return bytes_ ? *bytes_ : none;
}

bool SafeArray::boundsFit(std::int32_t elements, std::int32_t lowerBound) {
  // Computed in 64 bits so the last index cannot overflow: 10 elements from INT32_MAX-9 end at
  // INT32_MAX and fit, from INT32_MAX-8 they do not; a negative count is taken as 0.
  return static_cast<std::int64_t>(lowerBound) + std::max(elements, 0) - 1 <= INT32_MAX;
}

SafeArray::SafeArray(std::int32_t elements, std::int32_t lowerBound) : lowerBound_(lowerBound) {
  if (boundsFit(elements, lowerBound)) {
    // A negative element count makes an empty but non-null array.
    const auto n = static_cast<std::size_t>(std::max(elements, 0));
    values_ = std::make_shared<Values>(Values{std::vector<std::string>(n), std::vector<char>(n, 0)});
  }
}

std::int32_t SafeArray::size() const { return values_ ? static_cast<std::int32_t>(values_->present.size()) : 0; }

std::int64_t SafeArray::position(std::int32_t index) const {
  if (!values_) return -1;
  // Widened to 64 bits so index minus bound cannot overflow; with lower bound 1 and three
  // elements, index 1 maps to 0, index 3 to 2, and index 0 or 4 to -1.
  const std::int64_t i = static_cast<std::int64_t>(index) - lowerBound_;
  return i >= 0 && i < static_cast<std::int64_t>(values_->present.size()) ? i : -1;
}

void SafeArray::putstringasvariant(std::int32_t index, std::int32_t length, const char* text) {
  // A null text is accepted only with length 0, which stores an empty string and still marks the
  // element present.
  if (length < 0 || (text == nullptr && length > 0)) return;
  if (const std::int64_t i = position(index); i >= 0) {
    // Copied into the element's own text, whose memory a cleared array kept: emptied and
    // appended to (the plain copy), unless the text lies in that memory itself.
    std::string& element = values_->texts[static_cast<std::size_t>(i)];
    const auto n = static_cast<std::size_t>(length);
    // std::less_equal gives a total order even between unrelated pointers, so comparing text
    // against the element's buffer is well defined.
    const std::less_equal<const char*> notAfter;
    if (n > 0 && element.size() == n) {
      // memmove rather than memcpy, since the text may overlap the element's own characters.
      std::memmove(element.data(), text, n);  // a text of the same length: in place, wherever it lies
    } else if (n > 0 && notAfter(element.data(), text) && notAfter(text, element.data() + element.capacity())) {
      // A text inside the element's buffer goes through assign, since clearing first would write
      // over it before it is read.
      element.assign(text, n);
    } else {
      // Clearing keeps the capacity a cleared array left, so refilling an array row after row
      // reuses its memory.
      element.clear();
      element.append(text == nullptr ? "" : text, n);
    }
    values_->present[static_cast<std::size_t>(i)] = 1;
  }
}

std::optional<std::string> SafeArray::element(std::int32_t index) const {
  const std::int64_t i = position(index);
  // The bounds check comes first, so a null array returns before values_ is used.
  if (i < 0 || !values_->present[static_cast<std::size_t>(i)]) return std::nullopt;
  return values_->texts[static_cast<std::size_t>(i)];
}

const std::vector<std::string>& SafeArray::texts() const {
  static const std::vector<std::string> none;
  // A null array answers this empty static, so callers such as Row::setvalue simply get no texts.
  return values_ ? values_->texts : none;
}

void SafeArray::clear() {
  if (!values_) return;
  for (std::string& text : values_->texts) text.clear();
  // The present flags go back to 0, so element() answers empty until a new putstringasvariant.
  std::fill(values_->present.begin(), values_->present.end(), 0);
}

Dictionary::Dictionary(std::int32_t /*size: a first capacity, nothing to reserve in a map*/)
    : entries_(std::make_shared<std::map<Handle, std::int32_t>>()) {}

void Dictionary::atput(Handle key, std::int32_t value) {
  // Key 0 is ignored, so the null handle never becomes a key.
  if (entries_ && key != 0) (*entries_)[key] = value;
}

// A missing key and a stored 0 both answer 0 here; atornil tells them apart.
std::int32_t Dictionary::at(Handle key) const { return atornil(key).value_or(0); }

std::optional<std::int32_t> Dictionary::atornil(Handle key) const {
  if (!entries_) return std::nullopt;
  const auto it = entries_->find(key);
  if (it == entries_->end()) return std::nullopt;
  return it->second;
}

void Dictionary::removekey(Handle key) {
  if (entries_) entries_->erase(key);
}

Dictionary DictionaryClass::ofassociations(const AssociationClass&, std::int32_t size) { return Dictionary(size); }

AssociationClass AssociationClassClass::newclass(std::nullptr_t, const ValueClass& valueClass) {
  return AssociationClass{valueClass};
}

ValueClass Comp5Class::newclass(std::int32_t size) { return ValueClass{size}; }

CharArray CharArrayClass::withvalue(std::string_view text) { return CharArray(std::string(text)); }

CharArray CharArrayClass::frombuffer(std::int32_t length, const char* text) {
  // Exactly length bytes are copied, embedded NULs included; a non-positive length or null text
  // gives an empty array.
  if (length <= 0 || text == nullptr) return CharArray();
  return CharArray(std::string(text, static_cast<std::size_t>(length)));
}

Stream StreamClass::frommemory(std::int32_t length, Handle address) {
  const std::span<char> block = blockOf(address);
  if (block.data() == nullptr) {
    // Only a handle registered as a block gives a data pointer; any other handle is refused here.
    std::fprintf(stderr, "objrt: saved state at %u: the handle names no memory block\n", address);
    return Stream();
  }
  // A negative length reads as 0; a length of 150 on a 100-byte block is cut to 100.
  std::size_t n = static_cast<std::size_t>(std::max(length, 0));
  if (n > block.size()) {
    std::fprintf(stderr, "objrt: saved state at %u: length %d is beyond the block's %zu bytes; cut to them\n", address,
                 length, block.size());
    n = block.size();
  }
  // The bytes are copied, so later changes to the host's block do not reach the stream.
  return Stream(std::string(block.data(), n));
}

// Upper limit on the elements of a new safe array, 1048576.
constexpr std::int32_t kMaxElements = 1 << 20;

SafeArray SafeArrayClass::new_(std::int16_t type, std::int32_t dimensions, const SafeArrayBound& bound) {
  // Only type 12, one dimension, and 0 to kMaxElements elements whose last index fits in 32 bits
  // are made; anything else is reported and answers a null array.
  if (type != 12 || dimensions != 1 || bound.elements < 0 || bound.elements > kMaxElements ||
      !SafeArray::boundsFit(bound.elements, bound.lowerBound)) {
    std::fprintf(stderr,
                 "objrt: safe array of type %d with %d dimensions and %d elements from index %d is not supported\n",
                 type, dimensions, bound.elements, bound.lowerBound);
    return SafeArray();
  }
  return SafeArray(bound.elements, bound.lowerBound);
}

}  // namespace objrt
