#pragma once
// A batch of log lines whose texts are made only when someone reads them.
//
// A block's trace repeats the whole remaining body after every record, so its text grows with
// the square of the block. Batches therefore hold what a line is made of, not its text.

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vorlex {

class LogLines {
 public:
  static constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();

  virtual ~LogLines() = default;
  virtual std::size_t Count() const = 0;
  // Length of line `line` in UTF-16 code units.
  virtual std::size_t Length(std::size_t line) const = 0;
  // Appends code units [from, from + count) of line `line` to out (clipped to the line).
  virtual void AppendText(std::size_t line, std::size_t from, std::size_t count,
                          std::u16string& out) const = 0;

  // The whole text of one line.
  std::u16string Text(std::size_t line) const;
};

// Lines held as finished texts (the header report).
class TextLogLines final : public LogLines {
 public:
  TextLogLines() = default;
  explicit TextLogLines(std::vector<std::u16string> lines) : lines_(std::move(lines)) {}
  void Add(std::u16string line) { lines_.push_back(std::move(line)); }

  std::size_t Count() const override { return lines_.size(); }
  std::size_t Length(std::size_t line) const override { return lines_.at(line).size(); }
  void AppendText(std::size_t line, std::size_t from, std::size_t count,
                  std::u16string& out) const override;

 private:
  std::vector<std::u16string> lines_;
};

// One text repeated on `count` consecutive lines (a run of decode-error lines).
class RepeatedLogLine final : public LogLines {
 public:
  RepeatedLogLine(std::u16string text, std::size_t count) : text_(std::move(text)), count_(count) {}

  std::size_t Count() const override { return count_; }
  std::size_t Length(std::size_t) const override { return text_.size(); }
  void AppendText(std::size_t line, std::size_t from, std::size_t count,
                  std::u16string& out) const override;
  const std::u16string& Line() const { return text_; }

 private:
  std::u16string text_;
  std::size_t count_;
};

using LogBatch = std::shared_ptr<const LogLines>;

}  // namespace vorlex
