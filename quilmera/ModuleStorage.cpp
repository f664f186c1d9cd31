/*
 * Builds the module's one storage on first use, with the host block, common area and message set
 * to spaces.
 */
#include "quilmera/ModuleStorage.h"

#include <cstring>

namespace quilmod {

ModuleStorage::ModuleStorage() {
  std::memset(&HostBlockCopy, ' ', sizeof HostBlockCopy);
  std::memset(&Common, ' ', sizeof Common);
  std::memset(&Message, ' ', sizeof Message);
}

ModuleStorage& Storage() {
  static ModuleStorage storage;
  return storage;
}

}  // namespace quilmod
