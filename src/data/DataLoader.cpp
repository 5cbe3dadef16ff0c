// Data tables: splitting, typed token reads with clear data errors, and data-folder files.
#include "data/DataLoader.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"

namespace {

// Splits a text table at carets and hands its tokens out in order as typed values, and stores
// binary files by name in the data folder. open fills the token list and rewinds; each getter then
// looks at the current token through nextToken, converts it, and steps forward only on success, so
// callers must read fields in table order. The file functions share no state with the table and
// pass each name through dataFilePath first.
constexpr const char* kSpace = " \t\r\n\v\f";

// The digits of a number token: surrounding white space removed, and a "+" dropped when a digit
// follows it (from_chars takes a minus sign but not a plus).
std::string_view numberText(const std::string& token) {
  const std::size_t first = token.find_first_not_of(kSpace);
  if (first == std::string::npos) return {};
  const std::size_t last = token.find_last_not_of(kSpace);
  std::string_view text(token.data() + first, last - first + 1);
  // "+5" becomes "5", but "+-5" keeps its plus so that from_chars rejects it; without the '-' test
  // it would parse as -5.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

// A name inside the data folder: relative, no "..", not empty.
bool isDataFileName(const std::string& filename) {
  const std::filesystem::path path(filename);
  if (filename.empty() || path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
  for (const auto& part : path) {
    if (part == "..") return false;
  }
  return true;
}

std::optional<std::filesystem::path> dataFilePath(const std::string& filename, const char* operation) {
  if (!isDataFileName(filename)) {
    platform::logError(operation, ": '", filename, "' is not a file name inside the data folder");
    return std::nullopt;
  }
  return std::filesystem::path(platform::dataFolder()) / filename;
}

}  // namespace

// Callers of this one object share its table and read position, so an open by one replaces what
// another was reading.
DataLoader& DataLoader::getInstance() {
  static DataLoader shared;
  return shared;
}

bool DataLoader::open(const std::string& filename) {
  const auto text = platform::loadText(filename);
  if (!text) return false;
  std::vector<std::string> tokens;
  std::size_t start = 0;
  while (true) {
    const std::size_t caret = text->find('^', start);
    if (caret == std::string::npos) {
      // The text after the last caret is a token even when empty: "a^b^" gives "a", "b" and "".
      tokens.push_back(text->substr(start));
      break;
    }
    tokens.push_back(text->substr(start, caret - start));
    start = caret + 1;
  }
  // Members change only once the new text is loaded and split, so a failed open leaves the earlier
  // table and position in place.
  m_datas = std::move(tokens);
  mn_Pos = 0;
  mbln_Open = true;
  mstr_Table = filename;
  return true;
}

void DataLoader::close() {
  m_datas.clear();
  mbln_Open = false;
}

// Returns the current token without stepping past it; the pointer goes into m_datas and is valid
// only until the next open or close.
const std::string* DataLoader::nextToken(const char* kind) {
  if (static_cast<std::size_t>(mn_Pos) < m_datas.size()) return &m_datas[static_cast<std::size_t>(mn_Pos)];
  platform::logError("data table '", mstr_Table, "': reading ", kind, " at token ", mn_Pos,
                     " past the last token (the table has ", m_datas.size(), " tokens)");
  return nullptr;
}

// Call only after nextToken has returned a token, since mn_Pos is used here unchecked.
void DataLoader::reportBadToken(const char* kind) {
  platform::logError("data table '", mstr_Table, "': token ", mn_Pos, " '",
                     m_datas[static_cast<std::size_t>(mn_Pos)], "' is not ", kind);
}

template <typename T>
std::optional<T> DataLoader::nextNumber(const char* kind) {
  const std::string* token = nextToken(kind);
  if (token == nullptr) return std::nullopt;
  const std::string_view text = numberText(*token);
  T value{};
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole token must be used up: "12abc" stops at 'a' and fails, and 3000000000 read as a
  // 32-bit integer fails as out of range.
  bool good = !text.empty() && error == std::errc() && stop == text.data() + text.size();
  // from_chars accepts "inf" and "nan" for floating types, so they are turned away here.
  if constexpr (std::is_floating_point_v<T>) good = good && std::isfinite(value);
  if (!good) {
    reportBadToken(kind);
    return std::nullopt;
  }
  ++mn_Pos;
  return value;
}

std::optional<std::int32_t> DataLoader::getInt() { return nextNumber<std::int32_t>("a 32-bit integer"); }
std::optional<std::int64_t> DataLoader::getLong() { return nextNumber<std::int64_t>("a 64-bit integer"); }
std::optional<float> DataLoader::getFloat() { return nextNumber<float>("a number"); }
std::optional<double> DataLoader::getDouble() { return nextNumber<double>("a number"); }

std::optional<bool> DataLoader::getBool() {
  const auto value = nextNumber<std::int32_t>("a 0/1 flag");
  if (!value) return std::nullopt;
  // Any integer other than 1 reads as false, so 2 is not an error.
  return *value == 1;
}

std::optional<std::string> DataLoader::getString() {
  const std::string* token = nextToken("a text");
  if (token == nullptr) return std::nullopt;
  std::string text;
  text.reserve(token->size());
  for (std::size_t i = 0; i < token->size(); ++i) {
    // The two characters backslash and n become one line break; a backslash before anything else
    // stays as it is.
    if ((*token)[i] == '\\' && i + 1 < token->size() && (*token)[i + 1] == 'n') {
      text += '\n';
      ++i;
    } else {
      text += (*token)[i];
    }
  }
  ++mn_Pos;
  return text;
}

bool DataLoader::BinarySave(const std::string& filename, const platform::Bytes& bytes) {
  const auto path = dataFilePath(filename, "BinarySave");
  if (!path) return false;
  // The temporary file sits beside its target, so the rename stays within one folder and readers
  // never see a half-written target.
  std::filesystem::path temporary = *path;
  temporary += ".tmp";

  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) {
    platform::logError("BinarySave: cannot open '", temporary.string(), "' for writing");
    return false;
  }
  // fflush hands the C buffer to the system and fsync pushes it to the disk; both must precede the
  // rename, or a crash could leave the new name on incomplete data. Empty input skips fwrite and
  // makes an empty file.
  const bool written = (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size()) &&
                       std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
  // Closed even after a failed write, so the handle is not leaked.
  const bool closed = std::fclose(file) == 0;
  std::error_code error;
  if (written && closed) std::filesystem::rename(temporary, *path, error);
  if (!written || !closed || error) {
    platform::logError("BinarySave: cannot write '", path->string(), "'",
                       error ? ": " + error.message() : std::string());
    // This call overwrites error, so the rename's message has to be logged first.
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

std::optional<platform::Bytes> DataLoader::BinaryLoad(const std::string& filename) {
  // A file that does not exist gives nullopt with no log entry, while an empty file gives empty
  // bytes.
  if (!BinaryExist(filename)) return std::nullopt;
  std::ifstream in(std::filesystem::path(platform::dataFolder()) / filename, std::ios::binary);
  if (!in) {
    platform::logError("BinaryLoad: cannot read '", filename, "' in the data folder");
    return std::nullopt;
  }
  return platform::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool DataLoader::BinaryExist(const std::string& filename) {
  const auto path = dataFilePath(filename, "BinaryExist");
  if (!path) return false;
  std::error_code error;
  // The error_code overload makes a failed lookup return false instead of throwing; a folder of
  // that name is also false.
  return std::filesystem::is_regular_file(*path, error);
}
