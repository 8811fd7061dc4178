#include "output/writer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

#include "model/declares.h"
#include "output/input_guard.h"
#include "output/rewritten.h"
#include "platform/platform.h"
#include "report/diagnostics.h"
#include "textio/text_file.h"

namespace output {

namespace {

constexpr char kHeader[] = ";- Created with Kelvarin v1.2 by Lenno";

// Copies the text to `at`; returns the place behind it.
char* Put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

// Creates the fresh file that is to replace `path`, or reports why it cannot; 0 then.
int Create(const std::string& path, platform::FreshFile& fresh) {
  const int file = textio::CreateFresh(path, fresh);
  if (file == 0) {
    report::ReportError("cannot create " + report::Quoted(path) + ": " + platform::LastErrorText());
  }
  return file;
}

// Closes the file; false, with the reason reported, when a write or the close failed.
bool Finish(int file, const std::string& path) {
  std::string reason;
  if (!textio::Close(file, &reason)) {
    report::ReportError("cannot write " + report::Quoted(path) + ": " + reason);
    return false;
  }
  return true;
}

// Lines built one after the other in one buffer, each ended with CR LF, and written a block or
// more at a time, each write under one taking of the files lock. A line is put into Room for
// it, then ended with End at the place behind its last character.
class LineBatch {
 public:
  LineBatch(int file, textio::TextFormat format) : file_(file), format_(format) {}
  LineBatch(const LineBatch&) = delete;
  LineBatch& operator=(const LineBatch&) = delete;
  ~LineBatch() { Flush(); }

  char* Room(std::size_t bytes) {
    if (bytes + kLineEnd > text_.size() - used_) {
      text_.resize(std::max(2 * text_.size(), used_ + bytes + kLineEnd));
    }
    return text_.data() + used_;
  }
  void End(char* end) {
    std::memcpy(end, kCrLf, kLineEnd);
    used_ = static_cast<std::size_t>(end - text_.data()) + kLineEnd;
    FlushWhenFull();
  }
  void Add(std::string_view line) { End(Put(Room(line.size()), line)); }
  // Adds every text of the list, as many at a time as the buffer holds.
  void AddAll(const model::TextList& lines) { AddRange(lines, lines.begin(), lines.end()); }
  // Adds the texts of the list from `from` up to `to`, `to` not included.
  void AddRange(const model::TextList& lines, model::TextList::Iterator from,
                model::TextList::Iterator to) {
    for (auto at = from; at != to;) {
      std::size_t put = 0;
      const auto next =
          lines.PutTexts(at, to, text_.data() + used_, text_.size() - used_, kCrLf, put);
      if (next != at) {
        used_ += put;
        at = next;
        FlushWhenFull();
      } else if (used_ > 0) {
        Flush();
      } else {
        Add(*at);  // longer than the buffer, which grows for it
        ++at;
      }
    }
  }
  void Flush() {
    textio::WriteText(file_, std::string_view(text_.data(), used_), format_);
    used_ = 0;
  }

 private:
  static constexpr char kCrLf[] = "\r\n";
  static constexpr std::size_t kLineEnd = 2;
  static constexpr std::size_t kFlushFrom = std::size_t{1} << 16;

  void FlushWhenFull() {
    if (used_ >= kFlushFrom) {
      Flush();
    }
  }

  int file_;
  textio::TextFormat format_;
  std::string text_ = std::string(2 * kFlushFrom, '\0');
  std::size_t used_ = 0;
};

// Writes the texts of the list in a block under `title`, each statement of `rewritten` (in the
// order of the list) as it says.
void WriteBlock(LineBatch& lines, const char* title, const model::TextList& texts,
                const std::vector<RewrittenStatement>& rewritten) {
  lines.Add(title);
  auto at = texts.begin();
  for (const RewrittenStatement& statement : rewritten) {
    auto stop = texts.AtPlace(statement.place);
    lines.AddRange(texts, at, stop);
    lines.Add(statement.text);
    at = ++stop;
  }
  lines.AddRange(texts, at, texts.end());
  lines.Add(";}");
}

// The log's text of a record, and the room it takes.
std::size_t RecordTextLength(const model::ProcedureRecord& record) {
  return record.name.size() + record.parameters.size() + 6;
}
char* PutRecordText(char* at, const model::ProcedureRecord& record) {
  at = Put(at, record.name);
  at = Put(at, " [ ");
  at = Put(at, record.parameters);
  return Put(at, " ] ");
}

// Writes the log into the open file; the number of removed procedures it lists.
std::int64_t WriteLog(const model::AnalysisModel& model, int file) {
  const textio::TextFormat format = model.textFormat;
  std::int64_t counter = 0;
  {
    LineBatch lines(file, format);
    lines.Add(";{ Removed Functions");
    for (const model::ProcedureRecord& record : model.Procedures) {
      if (record.level == 0) {
        char* at = lines.Room(10 + RecordTextLength(record));
        at = Put(at, "; ");
        at = PutFixedWidth(at, ++counter, 3);
        at = Put(at, "  :  ");
        lines.End(PutRecordText(at, record));
      }
    }
    lines.Add(";}");
  }
  const std::int64_t removed = counter;
  counter = 0;
  {
    LineBatch lines(file, format);
    lines.Add(";{ Statistics ( Level | Calls | Name | Parameter )");
    for (const model::ProcedureRecord& record : model.Procedures) {
      if (record.level != 0) {
        char* at = lines.Room(21 + RecordTextLength(record));
        at = Put(at, "; ");
        at = PutFixedWidth(at, ++counter, 3);
        at = Put(at, "  :  ");
        at = PutFixedWidth(at, record.level, 2);
        at = Put(at, " | ");
        at = PutFixedWidth(at, record.calls, 3);
        at = Put(at, " | ");
        lines.End(PutRecordText(at, record));
      }
    }
    lines.Add(";}");
  }
  return removed;
}

// The statements of the three lists that are written otherwise from the output's place.
struct Rewritten {
  std::vector<RewrittenStatement> constants;
  std::vector<RewrittenStatement> structures;
  std::vector<RewrittenStatement> code;
};

// Writes the merged source into the open file.
void WriteSource(const model::AnalysisModel& model, int file, const Rewritten& rewritten) {
  const textio::TextFormat format = model.textFormat;
  {
    LineBatch lines(file, format);
    lines.Add(kHeader);
    if (!model.ConstantLines.empty()) {
      WriteBlock(lines, ";{ Constants", model.ConstantLines, rewritten.constants);
    }
    if (!model.StructureLines.empty()) {
      WriteBlock(lines, ";{ Structures", model.StructureLines, rewritten.structures);
    }
    if (!model.Procedures.empty()) {
      // A name not declared in front keeps the Declare lines the source wrote where they stand.
      const std::vector<std::uint32_t> inPlace = model::KeysDeclaredInPlace(model);
      lines.Add(";{ Declares");
      for (const model::ProcedureRecord& record : model.Procedures) {
        if (record.level != 0 && !model::HasKey(inPlace, record.nameKey)) {
          lines.End(PutDeclarationLine(lines.Room(DeclarationLength(record)), record));
        }
      }
      lines.Add(";}");
    }
    WriteBlock(lines, ";{ Functions", model.CodeLines, rewritten.code);
  }
}

// The output first: when the log cannot follow it, the output at least is whole.
bool PutBothInPlace(Written& written, const std::string& outputPath) {
  if (!platform::PutFreshInPlace(written.output)) {
    report::ReportError("cannot replace " + report::Quoted(outputPath) + ": " +
                        platform::LastErrorText());
    Discard(written);
    return false;
  }
  written.output = {};
  if (!platform::PutFreshInPlace(written.log)) {
    report::ReportError("cannot replace " + report::Quoted(outputPath + ".log") + ": " +
                        platform::LastErrorText());
    Discard(written);
    return false;
  }
  written.log = {};
  return true;
}

}  // namespace

char* PutFixedWidth(char* at, std::int64_t number, std::size_t width) {
  // Most numbers fit the width: their digits go in from the right, zeros in front of them.
  constexpr std::int64_t kFits[] = {1, 10, 100, 1000, 10000};
  if (width < std::size(kFits) && number < kFits[width]) {
    std::int64_t rest = number < 0 ? 0 : number;
    for (std::size_t i = width; i > 0; --i) {
      at[i - 1] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    }
    return at + width;
  }
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number < 0 ? 0 : number);
  static_cast<void>(error);  // 24 places hold every 64-bit number
  const auto length = static_cast<std::size_t>(end - digits);
  if (length < width) {
    std::memset(at, '0', width - length);
    std::memcpy(at + width - length, digits, length);
  } else {
    std::memcpy(at, digits, width);
  }
  return at + width;
}

std::size_t DeclarationLength(const model::ProcedureRecord& record) {
  return record.name.size() + record.parameters.size() + 20;
}

char* PutDeclarationLine(char* at, const model::ProcedureRecord& record) {
  at = Put(at, "Declare");
  if (record.kind == model::ProcedureKind::kDll) {
    at = Put(at, "DLL");
  } else if (record.kind == model::ProcedureKind::kCDll) {
    at = Put(at, "CDLL");
  }
  if (record.returnType != 0) {
    *at++ = '.';
    *at++ = static_cast<char>(record.returnType);
  }
  *at++ = ' ';
  at = Put(at, record.name);
  at = Put(at, " ( ");
  at = Put(at, record.parameters);
  return Put(at, " ) ");
}

Written WriteOutput(const model::AnalysisModel& model, const std::string& sourcePath,
                    const std::string& outputPath) {
  Written written;
  // Worked out before either file is made: the output's place decides, not its contents.
  OutputPlace place = PlaceOfOutput(outputPath);
  place.textFormat = model.textFormat;
  const Rewritten rewritten{RewrittenStatements(model, model::StatementList::kConstants, place),
                            RewrittenStatements(model, model::StatementList::kStructures, place),
                            RewrittenStatements(model, model::StatementList::kCode, place)};
  const std::string logPath = outputPath + ".log";
  // Neither file is written when either of them is an input file.
  for (const std::string* path : {&outputPath, &logPath}) {
    if (IsInputFile(model, sourcePath, *path)) {
      report::ReportError("cannot create " + report::Quoted(*path) +
                          ": it is one of the input files");
      return written;
    }
  }
  const int output = Create(outputPath, written.output);
  if (output == 0) {
    return written;
  }
  const int log = Create(logPath, written.log);
  if (log == 0) {
    (void)textio::Close(output);
    Discard(written);
    return written;
  }
  written.removed = WriteLog(model, log);
  written.logWritten = Finish(log, logPath);
  if (!written.logWritten) {
    (void)textio::Close(output);
    Discard(written);
    return written;
  }
  WriteSource(model, output, rewritten);
  written.whole = Finish(output, outputPath);
  if (!written.whole) {
    Discard(written);
  }
  return written;
}

bool PutInPlace(Written& written, const std::string& outputPath) {
  platform::BeginReplacing();
  const bool done = PutBothInPlace(written, outputPath);
  platform::EndReplacing();
  return done;
}

void Discard(Written& written) {
  platform::RemoveFresh(written.output);
  platform::RemoveFresh(written.log);
  written.output = {};
  written.log = {};
}

}  // namespace output
