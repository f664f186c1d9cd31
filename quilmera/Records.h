#pragma once
// The records the grid module exchanges with the host application and its modules,
// byte for byte: 8-bit characters, space-padded, and 4-byte binaries in the machine's
// byte order (little-endian) at any offset. Every record has alignment 1, so a pointer
// to the host's storage can be used as it stands.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quilmod {

// A 4-byte binary at any offset.
struct Binary4 {
  char bytes[4];
  std::int32_t get() const {
    std::int32_t v;
    std::memcpy(&v, bytes, 4);
    return v;
  }
  void set(std::int32_t v) { std::memcpy(bytes, &v, 4); }
};
static_assert(sizeof(Binary4) == 4 && alignof(Binary4) == 1);

// Fills a field with `text`, cut or padded with spaces to the field's width.
template <std::size_t N>
void SetField(char (&field)[N], std::string_view text) {
  const std::size_t n = text.size() < N ? text.size() : N;
  std::memcpy(field, text.data(), n);
  std::memset(field + n, ' ', N - n);
}
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
  return std::string_view(field, N);
}

inline constexpr std::size_t kHostBlockLength = 83;
inline constexpr std::size_t kGridRecordLength = 5120;
inline constexpr std::size_t kGridCreateRecordLength = 124;
inline constexpr std::size_t kMessageRecordLength = 964;
inline constexpr std::size_t kMessageTrailerLength = 183;
inline constexpr std::size_t kCommonAreaLength = 444;

// First parameter of the command entry: the host's block, passed on uninterpreted.
struct HostBlock {
  char Bytes[kHostBlockLength];
};

// Second parameter of the command entry, owned by the host.
struct GridRecord {
  char Filler0[48];
  char CommandWord[20];
  char Filler68[1187];
  char ApplianceCode[9];
  char Filler1264[109];
  char ChosenCode[9];
  char Filler1382[1808];
  char HostCommonArea[443];
  char Filler3633[54];
  Binary4 GridWidth;
  Binary4 GridHeight;
  Binary4 GridLeft;
  Binary4 GridTop;
  char Filler3703[1417];
};

// The one parameter of Cquilmera and Rquilmera, owned by the host.
struct GridCreateRecord {
  Binary4 EventTag;
  Binary4 ParentWindow;
  Binary4 Left;
  Binary4 Top;
  Binary4 Width;
  Binary4 Height;
  Binary4 ControlRef;
  char ControlClass[80];
  Binary4 StreamAddress;
  Binary4 StreamLength;
  Binary4 Reserved;
  Binary4 GridRecordAddress;
};

// The last 183 characters of the message record, passed to TESSEVAN as a parameter of
// its own.
struct MessageTrailer {
  char Digit0[1];
  char Filler1[40];
  char Digits41[9];
  char Filler50[84];
  char Digits134[49];
};

// The message for a command word that is not in the table, passed to TESSEVAN.
struct MessageRecord {
  char FunctionCode[4];
  char Filler4[12];
  char Digits16[3];
  char Filler19[4];
  char Digits23[9];
  char Filler32[430];
  char Digits462[39];
  char Filler501[80];
  char MessageText[200];
  MessageTrailer Trailer;
};

// The host's common area, first parameter of every outside module; filled from
// GridRecord.HostCommonArea (CommonArea offset + 3190) field by field.
struct CommonArea {
  char Field0[4];
  char Field4[4];
  char Field8[2];
  char Field10[1];
  char Field11[10];
  char Field21[1];
  char Field22[2];
  char Field24[50];
  char Field74[4];
  char Field78[1];
  char Field79[1];
  char Field80[2];
  char DataFolder[150];
  char Field232[150];
  char Field382[1];
  char Field383[10];
  char Field393[50];
  char Field443[1];  // never written
};

// The fields of CommonArea that come from GridRecord.HostCommonArea, in order
// (offset, length within CommonArea).
struct FieldSpan {
  std::size_t offset, length;
};
inline constexpr FieldSpan kCommonAreaFields[] = {
    {0, 4},  {4, 4},  {8, 2},  {10, 1},   {11, 10},   {21, 1},  {22, 2},   {24, 50},  {74, 4},
    {78, 1}, {79, 1}, {80, 2}, {82, 150}, {232, 150}, {382, 1}, {383, 10}, {393, 50},
};
inline constexpr std::size_t kHostCommonAreaOffset = 3190;

static_assert(sizeof(HostBlock) == kHostBlockLength);
static_assert(sizeof(GridRecord) == kGridRecordLength && alignof(GridRecord) == 1);
static_assert(offsetof(GridRecord, CommandWord) == 48);
static_assert(offsetof(GridRecord, ApplianceCode) == 1255);
static_assert(offsetof(GridRecord, ChosenCode) == 1373);
static_assert(offsetof(GridRecord, HostCommonArea) == kHostCommonAreaOffset);
static_assert(offsetof(GridRecord, GridWidth) == 3687);
static_assert(offsetof(GridRecord, GridHeight) == 3691);
static_assert(offsetof(GridRecord, GridLeft) == 3695);
static_assert(offsetof(GridRecord, GridTop) == 3699);

static_assert(sizeof(GridCreateRecord) == kGridCreateRecordLength && alignof(GridCreateRecord) == 1);
static_assert(offsetof(GridCreateRecord, ParentWindow) == 4);
static_assert(offsetof(GridCreateRecord, Left) == 8);
static_assert(offsetof(GridCreateRecord, Top) == 12);
static_assert(offsetof(GridCreateRecord, Width) == 16);
static_assert(offsetof(GridCreateRecord, Height) == 20);
static_assert(offsetof(GridCreateRecord, ControlRef) == 24);
static_assert(offsetof(GridCreateRecord, ControlClass) == 28);
static_assert(offsetof(GridCreateRecord, StreamAddress) == 108);
static_assert(offsetof(GridCreateRecord, StreamLength) == 112);
static_assert(offsetof(GridCreateRecord, GridRecordAddress) == 120);

static_assert(sizeof(MessageTrailer) == kMessageTrailerLength);
static_assert(sizeof(MessageRecord) == kMessageRecordLength);
static_assert(offsetof(MessageRecord, Digits16) == 16);
static_assert(offsetof(MessageRecord, Digits23) == 23);
static_assert(offsetof(MessageRecord, Digits462) == 462);
static_assert(offsetof(MessageRecord, MessageText) == 581);
static_assert(offsetof(MessageRecord, Trailer) == 781);
static_assert(offsetof(MessageRecord, Trailer) + offsetof(MessageTrailer, Digits41) == 822);
static_assert(offsetof(MessageRecord, Trailer) + offsetof(MessageTrailer, Digits134) == 915);

static_assert(sizeof(CommonArea) == kCommonAreaLength);
static_assert(offsetof(CommonArea, Field8) == 8 && offsetof(CommonArea, Field10) == 10);
static_assert(offsetof(CommonArea, DataFolder) == 82 && offsetof(CommonArea, Field232) == 232);
static_assert(offsetof(CommonArea, Field393) == 393 && offsetof(CommonArea, Field443) == 443);

}  // namespace quilmod
