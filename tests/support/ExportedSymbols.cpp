/*
 * Maps an ELF64 file read-only and lists the names in its dynamic symbol tables, keeping defined
 * symbols with global, weak or GNU-unique binding. MappedFile owns the mapping for the length of
 * the call. Each header, section header and symbol is copied out with memcpy after a bounds check
 * against the file size. When the file cannot be opened, mapped or is too short, the list is
 * empty.
 */
#include "ExportedSymbols.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace qvtest {

namespace {

// The file mapped read-only: a Debug build's library is over a hundred megabytes, of which only the
// headers and the dynamic symbol table are read.
struct MappedFile {
  // On any open, fstat or mmap failure, data stays null and size 0; the descriptor is closed in
  // every case because the mapping outlives it.
  explicit MappedFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    // Empty files are not mapped, since mmap rejects a zero length.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
      void* mapped = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (mapped != MAP_FAILED) {
        data = static_cast<const char*>(mapped);
        size = static_cast<size_t>(info.st_size);
      }
    }
    ::close(fd);
  }
  ~MappedFile() {
    if (data != nullptr) ::munmap(const_cast<char*>(data), size);
  }
  // Not copyable, so each mapping is unmapped exactly once.
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const char* data = nullptr;
  size_t size = 0;
};

}  // namespace

std::vector<std::string> exportedSymbols(const std::string& path) {
  const MappedFile image(path);
  std::vector<std::string> names;
  if (image.size < sizeof(Elf64_Ehdr)) return names;
  Elf64_Ehdr header;
  // Copying rather than casting the mapped bytes makes no assumption about their alignment.
  std::memcpy(&header, image.data, sizeof header);
  // Copies section header `index`, refusing an index at or past e_shnum or a header that would end
  // past the file.
  auto section = [&](size_t index, Elf64_Shdr& out) {
    const size_t offset = header.e_shoff + index * sizeof(Elf64_Shdr);
    if (index >= header.e_shnum || offset + sizeof out > image.size) return false;
    std::memcpy(&out, image.data + offset, sizeof out);
    return true;
  };
  for (size_t i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr symbols;
    Elf64_Shdr strings;
    // Only SHT_DYNSYM sections are read, and their sh_link names the string table that holds the
    // symbol names.
    if (!section(i, symbols) || symbols.sh_type != SHT_DYNSYM || !section(symbols.sh_link, strings)) continue;
    // Stops at the end of the section or of the file, whichever comes first.
    for (size_t at = symbols.sh_offset; at + sizeof(Elf64_Sym) <= symbols.sh_offset + symbols.sh_size &&
                                        at + sizeof(Elf64_Sym) <= image.size;
         at += sizeof(Elf64_Sym)) {
      Elf64_Sym symbol;
      std::memcpy(&symbol, image.data + at, sizeof symbol);
      const int binding = ELF64_ST_BIND(symbol.st_info);
      // Undefined (imported) symbols and local bindings are skipped.
      if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK && binding != STB_GNU_UNIQUE))
        continue;
      // st_name is an offset into the linked string table; strnlen is bounded by the rest of the
      // file, so an unterminated name stops at the mapping's end.
      const size_t name = strings.sh_offset + symbol.st_name;
      if (name < image.size) names.emplace_back(image.data + name, ::strnlen(image.data + name, image.size - name));
    }
  }
  return names;
}

}  // namespace qvtest
