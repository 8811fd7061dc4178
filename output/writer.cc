#include "output/writer.h"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/declares.h"
#include "output/input_guard.h"
#include "platform/platform.h"
#include "report/console.h"
#include "report/diagnostics.h"
#include "textio/text_file.h"

namespace output {

namespace {

constexpr char kHeader[] = ";- Created with Kelvarin v1.2 by Lenno";

// Creates the file, or reports why it cannot; 0 then. An input file is never written over: it
// counts as a file that cannot be created.
int Create(const model::AnalysisModel& model, const std::string& sourcePath,
           const std::string& path) {
  if (IsInputFile(model, sourcePath, path)) {
    report::ReportError("cannot create " + report::Quoted(path) + ": it is one of the input files");
    return 0;
  }
  int file = textio::CreateForWriting(path);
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

void WriteBlock(int file, const char* title, const model::TextList& lines,
                textio::TextFormat format) {
  textio::WriteLine(file, title, format);
  // The lines go out in batches, each under one taking of the files lock.
  constexpr std::size_t kBatch = 256;
  std::string_view batch[kBatch];
  std::size_t used = 0;
  for (std::string_view line : lines) {
    batch[used++] = line;
    if (used == kBatch) {
      textio::WriteLines(file, batch, used, format);
      used = 0;
    }
  }
  textio::WriteLines(file, batch, used, format);
  textio::WriteLine(file, ";}", format);
}

// Lines built one after the other in one text and written in batches, each under one taking
// of the files lock: the log and the declarations are made of many short lines.
class LineBatch {
 public:
  LineBatch(int file, textio::TextFormat format) : file_(file), format_(format) {}
  LineBatch(const LineBatch&) = delete;
  LineBatch& operator=(const LineBatch&) = delete;
  ~LineBatch() { Flush(); }

  // The text the next line is appended to; End closes it.
  std::string& Line() { return text_; }
  void End() {
    ends_[count_++] = text_.size();
    if (count_ == kBatch) {
      Flush();
    }
  }
  void Flush() {
    std::string_view lines[kBatch];
    std::size_t start = 0;
    for (std::size_t i = 0; i < count_; ++i) {
      lines[i] = std::string_view(text_).substr(start, ends_[i] - start);
      start = ends_[i];
    }
    textio::WriteLines(file_, lines, count_, format_);
    text_.clear();
    count_ = 0;
  }

 private:
  static constexpr std::size_t kBatch = 256;
  int file_;
  textio::TextFormat format_;
  std::string text_;
  std::size_t ends_[kBatch];
  std::size_t count_ = 0;
};

void AppendRecordText(std::string& out, const model::ProcedureRecord& record) {
  out += record.name;
  out += " [ ";
  out += record.parameters;
  out += " ] ";
}

void WriteLog(const model::AnalysisModel& model, const std::string& sourcePath,
              const std::string& logPath) {
  const textio::TextFormat format = model.textFormat;
  int file = Create(model, sourcePath, logPath);
  if (file == 0) {
    return;  // no log, and no "Removed: " line
  }
  std::int64_t counter = 0;
  {
    LineBatch lines(file, format);
    lines.Line() += ";{ Removed Functions";
    lines.End();
    for (const model::ProcedureRecord& record : model.Procedures) {
      if (record.level == 0) {
        std::string& line = lines.Line();
        line += "; ";
        AppendFixedWidth(line, ++counter, 3);
        line += "  :  ";
        AppendRecordText(line, record);
        lines.End();
      }
    }
    lines.Line() += ";}";
    lines.End();
  }
  report::PrintLine("Removed: " + std::to_string(counter) + " unused Procedures");
  counter = 0;
  {
    LineBatch lines(file, format);
    lines.Line() += ";{ Statistics ( Level | Calls | Name | Parameter )";
    lines.End();
    for (const model::ProcedureRecord& record : model.Procedures) {
      if (record.level != 0) {
        std::string& line = lines.Line();
        line += "; ";
        AppendFixedWidth(line, ++counter, 3);
        line += "  :  ";
        AppendFixedWidth(line, record.level, 2);
        line += " | ";
        AppendFixedWidth(line, record.calls, 3);
        line += " | ";
        AppendRecordText(line, record);
        lines.End();
      }
    }
    lines.Line() += ";}";
    lines.End();
  }
  Finish(file, logPath);
}

bool WriteSource(const model::AnalysisModel& model, const std::string& sourcePath,
                 const std::string& outputPath) {
  const textio::TextFormat format = model.textFormat;
  int file = Create(model, sourcePath, outputPath);
  if (file == 0) {
    return false;
  }
  textio::WriteLine(file, kHeader, format);
  if (!model.ConstantLines.empty()) {
    WriteBlock(file, ";{ Constants", model.ConstantLines, format);
  }
  if (!model.StructureLines.empty()) {
    WriteBlock(file, ";{ Structures", model.StructureLines, format);
  }
  if (!model.Procedures.empty()) {
    // A name not declared in front keeps the Declare lines the source wrote where they stand.
    const std::vector<std::uint32_t> inPlace = model::KeysDeclaredInPlace(model);
    LineBatch lines(file, format);
    lines.Line() += ";{ Declares";
    lines.End();
    for (const model::ProcedureRecord& record : model.Procedures) {
      if (record.level != 0 && !model::HasKey(inPlace, record.nameKey)) {
        AppendDeclarationLine(lines.Line(), record);
        lines.End();
      }
    }
    lines.Line() += ";}";
    lines.End();
  }
  WriteBlock(file, ";{ Functions", model.CodeLines, format);
  return Finish(file, outputPath);
}

}  // namespace

void AppendFixedWidth(std::string& out, std::int64_t number, std::size_t width) {
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number < 0 ? 0 : number);
  static_cast<void>(error);  // 24 places hold every 64-bit number
  const auto length = static_cast<std::size_t>(end - digits);
  if (length < width) {
    out.append(width - length, '0');
  }
  out.append(digits, length < width ? length : width);
}

std::string FixedWidth(std::int64_t number, std::size_t width) {
  std::string out;
  AppendFixedWidth(out, number, width);
  return out;
}

void AppendDeclarationLine(std::string& out, const model::ProcedureRecord& record) {
  out += "Declare";
  if (record.kind == model::ProcedureKind::kDll) {
    out += "DLL";
  } else if (record.kind == model::ProcedureKind::kCDll) {
    out += "CDLL";
  }
  if (record.returnType != 0) {
    out += '.';
    out += static_cast<char>(record.returnType);
  }
  out += ' ';
  out += record.name;
  out += " ( ";
  out += record.parameters;
  out += " ) ";
}

std::string DeclarationLine(const model::ProcedureRecord& record) {
  std::string out;
  AppendDeclarationLine(out, record);
  return out;
}

bool WriteOutput(const model::AnalysisModel& model, const std::string& sourcePath,
                 const std::string& outputPath) {
  WriteLog(model, sourcePath, outputPath + ".log");
  return WriteSource(model, sourcePath, outputPath);
}

}  // namespace output
