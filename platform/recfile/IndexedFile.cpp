#include "recfile/IndexedFile.h"

namespace recfile {

struct IndexedFile::Impl {
  std::string path;
};

std::size_t KeyDefinition::length() const {
  std::size_t n = 0;
  for (const auto& c : components) n += c.length;
  return n;
}

IndexedFile::IndexedFile(std::size_t recordLength, KeyDefinition, std::vector<KeyDefinition>)
    : recordLength_(recordLength), impl_(std::make_unique<Impl>()) {}
IndexedFile::~IndexedFile() = default;
FileStatus IndexedFile::openInput(std::string_view) { return status::PermanentError; }
FileStatus IndexedFile::openInputOutput(std::string_view) { return status::PermanentError; }
FileStatus IndexedFile::openOutput(std::string_view) { return status::PermanentError; }
FileStatus IndexedFile::start(int, const char*, std::size_t) { return status::ReadNotAllowed; }
FileStatus IndexedFile::readNext(char*) { return status::ReadNotAllowed; }
FileStatus IndexedFile::write(const char*) { return status::WriteNotAllowed; }
FileStatus IndexedFile::close() { return status::NotOpen; }
bool IndexedFile::isOpen() const { return false; }
const std::string& IndexedFile::path() const { return impl_->path; }

}  // namespace recfile
