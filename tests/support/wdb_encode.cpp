// wdb-encode: turns a word list (UTF-8, one word per line) into a valid wdb.t9 dictionary with
// one record per word, a symbol table of the characters used and symbol bases that reach them.
//
//   wdb-encode WORDS.txt OUT.t9
//   wdb-encode --synthetic BYTES OUT.t9      made-up words, about BYTES long
//   wdb-encode --large-block BYTES OUT.t9    block 10 holding about BYTES of records
//   wdb-encode --large-block BYTES OUT.t9 --edit-every N
//                                            the same, of every N words one left out and one new

#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "WdbDictionary.h"
#include "text/TextFormat.h"

namespace {

std::vector<std::u16string> ReadWords(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file);
  std::vector<std::u16string> words;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) words.push_back(vorlex::Utf8ToUtf16(line));
  }
  return words;
}

void Write(const vorlex::ByteImage& image, const std::string& file) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(image.data()),
            static_cast<std::streamsize>(image.size()));
  if (!out) throw std::runtime_error("cannot write " + file);
}

}  // namespace

constexpr const char* kUsage =
    "usage: wdb-encode WORDS.txt OUT.t9 | --synthetic BYTES OUT.t9 | "
    "--large-block BYTES OUT.t9 [--edit-every N]\n";

int main(int argc, char** argv) {
  try {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
      std::cout << kUsage;
    } else if (argc == 3) {
      Write(vorlex::testing::EncodeDictionary(ReadWords(argv[1])), argv[2]);
    } else if (argc == 4 && std::string(argv[1]) == "--synthetic") {
      Write(vorlex::testing::SyntheticDictionary(std::stoull(argv[2])), argv[3]);
    } else if (argc == 4 && std::string(argv[1]) == "--large-block") {
      Write(vorlex::testing::LargeBlockDictionary(std::stoull(argv[2])), argv[3]);
    } else if (argc == 6 && std::string(argv[1]) == "--large-block" &&
               std::string(argv[4]) == "--edit-every") {
      Write(vorlex::testing::LargeBlockDictionary(std::stoull(argv[2]), std::stoull(argv[5])),
            argv[3]);
    } else {
      std::cerr << kUsage;
      return 2;
    }
  } catch (const std::exception& e) {
    std::cerr << "wdb-encode: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
