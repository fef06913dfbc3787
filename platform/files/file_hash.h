// The hash and the time of a file stamp (platform.h's FileStamp), for the
// writers that make a stamp of what they wrote.
#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>

namespace kt {

constexpr uint64_t kEmptyHash = 0xcbf29ce484222325ull;  // the hash of no bytes
uint64_t hashBytes(uint64_t hash, const uint8_t* data, size_t size);
long long modifiedNs(const struct stat& st);

}  // namespace kt
