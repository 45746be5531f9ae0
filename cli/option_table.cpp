/*
 * Reads arguments against OptionHelp tables and renders the same tables as --help text and manual
 * text. OptionReader keeps pointers to the table entries, so the tables must outlive it. on()
 * binds an action to every name of the entry that has the given name. read() walks the arguments
 * through ArgumentReader, passing operands, help, version and options in turn until the first
 * problem. helpOptions and manualOptions both skip entries whose text is empty.
 */
#include "cli/option_table.h"

#include "cli/output.h"

namespace velmoro::cli {

namespace {

constexpr std::string_view INDENT = "  ";
constexpr std::string_view GAP = "  ";  // between names that reach the column and the text

/// The lines of a description joined into one paragraph.
std::string joinedLines(std::string_view text) {
    std::string joined(text);
    // Each newline becomes one blank, so "a\nb" reads "a b".
    for (char& c : joined) {
        if (c == '\n') {
            c = ' ';
        }
    }
    return joined;
}

/// "--output" as roff's bold, each name of "-o, --output" so.
std::string boldNames(std::string_view names) {
    // Example: "-o, --output" becomes "\fB\-o\fR, \fB\-\-output\fR", since roffText escapes each
    // '-'.
    std::string out;
    while (!names.empty()) {
        const std::size_t comma = names.find(", ");
        out += "\\fB" + roffText(names.substr(0, comma)) + "\\fR";
        if (comma == std::string_view::npos) {
            break;
        }
        out += ", ";
        names.remove_prefix(comma + 2);
    }
    return out;
}

/// Calls `each` with every name of "-o, --output".
template <typename Each>
void forEachName(std::string_view names, Each each) {
    // Names are split only at ", " exactly, so "-o,--output" would be a single name.
    while (!names.empty()) {
        const std::size_t comma = names.find(", ");
        each(names.substr(0, comma));
        if (comma == std::string_view::npos) {
            break;
        }
        names.remove_prefix(comma + 2);
    }
}

}  // namespace

OptionReader::OptionReader(std::initializer_list<std::span<const OptionHelp>> tables,
                           ArgumentReader::NegativeNumbers negativeNumbers)
    : negativeNumbers_(negativeNumbers) {
    for (const std::span<const OptionHelp> table : tables) {
        for (const OptionHelp& option : table) {
            // Entries keep their table order, and only their addresses are stored.
            options_.push_back(&option);
        }
    }
}

void OptionReader::on(std::string_view name, Action action) {
    on(name, nullptr, std::move(action));
}

// Finds each entry with `name` among its names and binds the rule under all of that entry's names,
// so on("-o", ...) also serves "--output". A name found in no table binds nothing. A later call
// for the same name replaces the rule.
void OptionReader::on(std::string_view name, Accept accept, Action action) {
    for (const OptionHelp* option : options_) {
        bool named = false;
        forEachName(option->names, [&](std::string_view each) { named = named || each == name; });
        if (named) {
            forEachName(option->names, [&](std::string_view each) {
                rules_[each] = Rule{option, accept, action};
            });
        }
    }
}

std::string OptionReader::read(std::span<const std::string_view> args) {
    ArgumentReader reader(args, negativeNumbers_);
    while (reader.next()) {
        if (reader.isOperand()) {
            if (std::string problem = operand_(reader.current(), reader.isStandardInput());
                !problem.empty()) {
                return problem;
            }
            continue;
        }
        if (reader.isHelp()) {
            help_ = true;
            continue;
        }
        if (reader.isVersion()) {
            version_ = true;
            continue;
        }
        // A long option is looked up by its text before '=', so "--home=JO31" finds "--home". A
        // short option is looked up whole.
        const std::string_view arg = reader.current();
        const std::string_view name =
            arg.substr(0, arg.starts_with("--") ? arg.find('=') : arg.npos);
        const auto rule = rules_.find(name);
        // An "=value" given to an option that takes no value is reported as an unknown option,
        // naming the whole argument.
        if (rule == rules_.end() ||
            (name.size() < arg.size() && rule->second.option->value.empty())) {
            return "unknown option '" + escapedForTerminal(arg) + "'" +
                   (command_.empty() ? std::string() : " for " + std::string(command_));
        }
        const Rule& found = rule->second;
        std::string_view value;
        // Only options with a value read one. With `accept`, ArgumentReader decides whether the
        // next argument is that value. A flag's action gets an empty value.
        if (!found.option->value.empty()) {
            const OptionValue given =
                found.accept ? reader.optionalValue(name, found.accept) : reader.value(name);
            if (given.missing) {
                return needsValue(name, found.option->takes);
            }
            value = given.text;
        }
        // A non-empty result stops reading, and the actions of earlier options have already run by
        // then.
        if (std::string problem = found.action(value); !problem.empty()) {
            return problem;
        }
    }
    return {};
}

std::string helpOptions(std::span<const OptionHelp> options, std::size_t column) {
    std::string out;
    for (const OptionHelp& option : options) {
        if (option.text.empty()) {
            continue;
        }
        std::string head(INDENT);
        head += option.names;
        if (!option.value.empty()) {
            head += ' ';
            head += option.value;
        }
        // Example with column 24: "  -o, --output FILE" is 19 characters and is padded to 24. A
        // head of 26 characters gets GAP's two blanks instead.
        head += head.size() < column ? std::string(column - head.size(), ' ') : std::string(GAP);
        out += head;
        for (std::string_view text = option.text; !text.empty();) {
            const std::size_t newline = text.find('\n');
            out += text.substr(0, newline);
            out += '\n';
            if (newline == std::string_view::npos) {
                break;
            }
            text.remove_prefix(newline + 1);
            // Each further line of the description starts at `column`, under the first.
            out += std::string(column, ' ');
        }
    }
    return out;
}

std::string manualOptions(std::span<const OptionHelp> options) {
    std::string out;
    for (const OptionHelp& option : options) {
        if (option.text.empty()) {
            continue;
        }
        out += ".TP\n";
        out += boldNames(option.names);
        if (!option.value.empty()) {
            out += " \\fI" + roffText(option.value) + "\\fR";
        }
        out += '\n';
        // The description lines become one sentence, and a period is added if the text lacks one.
        const std::string text = joinedLines(option.text);
        out += roffText(text);
        out += text.ends_with('.') ? "\n" : ".\n";
        if (!option.more.empty()) {
            out += roffText(option.more);
            out += '\n';
        }
    }
    return out;
}

std::string roffText(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '-') {
            out += "\\-";
        } else if (c == '\\') {
            out += "\\e";
        } else {
            out += c;
        }
    }
    // Only a leading '.' or '\'' is protected, since roff reads those as a request at a line
    // start. For example, ".x" becomes "\&.x".
    if (out.starts_with('.') || out.starts_with('\'')) {
        out.insert(0, "\\&");
    }
    return out;
}

}  // namespace velmoro::cli
