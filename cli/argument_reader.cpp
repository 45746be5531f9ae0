/*
 * Walks a span of arguments one at a time. next advances and consumes the first "--", after which
 * every argument is an operand. is, value and optionalValue test the argument at the index, and
 * value may step the index onto the value it takes. Negative numbers count as operands only for a
 * reader built with AreOperands.
 */
#include "cli/argument_reader.h"

namespace velmoro::cli {

namespace {

/// A signed number such as -12.5 or -.5.
bool looksNumeric(std::string_view arg) {
    // "-5" and "-.5" pass, while "-" fails on its length and "-x" on its second character.
    return arg.size() > 1 && arg[0] == '-' && ((arg[1] >= '0' && arg[1] <= '9') || arg[1] == '.');
}

}  // namespace

std::string needsValue(std::string_view option, std::string_view takes) {
    std::string message(option);
    message += " needs a value";
    if (!takes.empty()) {
        message += ": ";
        message += takes;
    }
    return message;
}

// The first call stays on index 0. Only the first "--" is skipped, since optionsEnded_ then stays
// set and any later "--" is an operand.
bool ArgumentReader::next() {
    if (started_) {
        ++index_;
    }
    started_ = true;
    if (!optionsEnded_ && index_ < args_.size() && args_[index_] == "--") {
        optionsEnded_ = true;
        ++index_;
    }
    return index_ < args_.size();
}

bool ArgumentReader::isOperand() const {
    const std::string_view arg = current();
    if (optionsEnded_ || arg == "-" || !arg.starts_with('-')) {
        return true;
    }
    return negativeNumbers_ == NegativeNumbers::AreOperands && looksNumeric(arg);
}

bool ArgumentReader::is(std::string_view name, std::string_view alias) const {
    if (isOperand()) {
        return false;
    }
    return current() == name || (!alias.empty() && current() == alias);
}

OptionValue ArgumentReader::attached(std::string_view name) const {
    OptionValue found;
    const std::string_view arg = current();
    // With name "--home", "--home=JN61FV" gives "JN61FV" and "--homes" fails the '=' check. A
    // short name such as "-o" is never attached.
    if (name.starts_with("--") && !isOperand() && arg.size() > name.size() &&
        arg.starts_with(name) && arg[name.size()] == '=') {
        found.given = true;
        found.text = arg.substr(name.size() + 1);
    }
    return found;
}

OptionValue ArgumentReader::value(std::string_view name) {
    OptionValue found = attached(name);
    if (!found && !isOperand() && current() == name) {
        found.given = true;
        if (index_ + 1 < args_.size()) {
            found.text = args_[++index_];
        } else {
            found.missing = true;
        }
    }
    return found;
}

}  // namespace velmoro::cli
