// Faults that stop a click handler where they happen: the arithmetic faults
// of the checked floating type the calculations are written in (`Real`,
// real.h, included here with them), the file faults, typed input refused
// and an input box cancelled.
#pragma once

#include <exception>
#include <string>

#include "real.h"

namespace dscalc {

enum class FaultKind {
    InvalidOperation,   // 0/0, square root of a negative number, ...
    ZeroDivide,         // a non-zero number divided by zero
    Overflow,           // a result beyond the double range
    IntegerZeroDivide,  // whole-number division by zero
    File,               // a data file could not be opened, read or written
};

// An arithmetic or file fault. File faults carry an error code in one
// numbering for the whole suite (2 file not found, 5 access denied, 106
// invalid numeric input, ...). The default error box words each code
// (FaultMessage: "I/O error <code>" for those without words of their own),
// and the readers of the data files, the catalogues and the log tell a
// missing file (2) and a damaged one (kDamagedFileFault) by it.
class Fault : public std::exception {
public:
    explicit Fault(FaultKind kind, int fileCode = 0);
    FaultKind Kind() const { return kind_; }
    int FileCode() const { return fileCode_; }
    // The fault's message as the default error box words it, before the
    // final full stop is added.
    const std::string& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    FaultKind kind_;
    int fileCode_;
    std::string message_;
};

std::string FaultMessage(FaultKind kind, int fileCode = 0);

// The text of the default error box: the message with "." added unless it
// already ends in "." or in a character that sorts below it.
std::string WithFinalStop(const std::string& message);

// Typed input that is not a number: not a fault, but the end of the click
// after a box with this text and caption.
class InputRefused : public std::exception {
public:
    InputRefused(std::string text, std::string caption);
    const std::string& Text() const { return text_; }
    const std::string& Caption() const { return caption_; }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string text_;
    std::string caption_;
};

// The observer cancelled an input box: the click ends silently.
class ClickCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

[[noreturn]] void RaiseFault(FaultKind kind);

}  // namespace dscalc
