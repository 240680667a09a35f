#include "faults.h"

#include <string>
#include <utility>

namespace dscalc {

std::string FaultMessage(FaultKind kind, int fileCode) {
    switch (kind) {
    case FaultKind::InvalidOperation:
        return "Invalid floating point operation";
    case FaultKind::ZeroDivide:
        return "Floating point division by zero";
    case FaultKind::Overflow:
        return "Floating point overflow";
    case FaultKind::IntegerZeroDivide:
        return "Division by zero";
    case FaultKind::File:
        break;
    }
    switch (fileCode) {
    case 2:
        return "File not found";
    case 3:
        return "Invalid filename";
    case 4:
        return "Too many open files";
    case 5:
        return "File access denied";
    case 100:
        return "Read beyond end of file";
    case 101:
        return "Disk full";
    case 106:
        return "Invalid numeric input";
    default:
        return "I/O error " + std::to_string(fileCode);
    }
}

std::string WithFinalStop(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) <= '.') {
        return message;
    }
    return message + ".";
}

Fault::Fault(FaultKind kind, int fileCode)
    : kind_(kind), fileCode_(fileCode), message_(FaultMessage(kind, fileCode)) {}

InputRefused::InputRefused(std::string text, std::string caption)
    : text_(std::move(text)), caption_(std::move(caption)) {}

void RaiseFault(FaultKind kind) { throw Fault(kind); }

}  // namespace dscalc
