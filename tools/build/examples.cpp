#include "examples.h"

namespace dscalc::tools {

Answers::Answers(std::initializer_list<const char*> answers)
    : answers_(answers.begin(), answers.end()) {}

std::optional<std::string> Answers::InputBox(const std::string&, const std::string&) {
    if (answers_.empty()) return std::nullopt;
    std::string answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void Type(std::initializer_list<Typed> fields) {
    for (const Typed& typed : fields) typed.field.Type(typed.text);
}

}  // namespace dscalc::tools
