#include "output/writer.h"

#include <cstdint>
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

std::string RecordText(const model::ProcedureRecord& record) {
  return record.name + " [ " + record.parameters + " ] ";
}

void WriteLog(const model::AnalysisModel& model, const std::string& sourcePath,
              const std::string& logPath) {
  const textio::TextFormat format = model.textFormat;
  int file = Create(model, sourcePath, logPath);
  if (file == 0) {
    return;  // no log, and no "Removed: " line
  }
  textio::WriteLine(file, ";{ Removed Functions", format);
  std::int64_t counter = 0;
  for (const model::ProcedureRecord& record : model.Procedures) {
    if (record.level == 0) {
      ++counter;
      textio::WriteLine(file, "; " + FixedWidth(counter, 3) + "  :  " + RecordText(record), format);
    }
  }
  textio::WriteLine(file, ";}", format);
  report::PrintLine("Removed: " + std::to_string(counter) + " unused Procedures");
  textio::WriteLine(file, ";{ Statistics ( Level | Calls | Name | Parameter )", format);
  counter = 0;
  for (const model::ProcedureRecord& record : model.Procedures) {
    if (record.level != 0) {
      ++counter;
      textio::WriteLine(file,
                        "; " + FixedWidth(counter, 3) + "  :  " + FixedWidth(record.level, 2) +
                            " | " + FixedWidth(record.calls, 3) + " | " + RecordText(record),
                        format);
    }
  }
  textio::WriteLine(file, ";}", format);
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
    textio::WriteLine(file, ";{ Declares", format);
    for (const model::ProcedureRecord& record : model.Procedures) {
      if (record.level != 0 && !model::HasKey(inPlace, record.nameKey)) {
        textio::WriteLine(file, DeclarationLine(record), format);
      }
    }
    textio::WriteLine(file, ";}", format);
  }
  WriteBlock(file, ";{ Functions", model.CodeLines, format);
  return Finish(file, outputPath);
}

}  // namespace

std::string FixedWidth(std::int64_t number, std::size_t width) {
  std::string digits = std::to_string(number < 0 ? 0 : number);
  if (digits.size() >= width) {
    return digits.substr(0, width);
  }
  return std::string(width - digits.size(), '0') + digits;
}

std::string DeclarationLine(const model::ProcedureRecord& record) {
  std::string line = "Declare";
  if (record.kind == model::ProcedureKind::kDll) {
    line += "DLL";
  } else if (record.kind == model::ProcedureKind::kCDll) {
    line += "CDLL";
  }
  if (record.returnType != 0) {
    line += '.';
    line += static_cast<char>(record.returnType);
  }
  return line + " " + record.name + " ( " + record.parameters + " ) ";
}

bool WriteOutput(const model::AnalysisModel& model, const std::string& sourcePath,
                 const std::string& outputPath) {
  WriteLog(model, sourcePath, outputPath + ".log");
  return WriteSource(model, sourcePath, outputPath);
}

}  // namespace output
