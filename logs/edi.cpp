#include "logs/edi.h"

#include <algorithm>
#include <charconv>

namespace velmoro::edi {

namespace {

constexpr std::string_view OWN_LOCATOR = "PWWLo";
constexpr std::string_view CLAIMED_TOTAL = "CQSOP";
constexpr std::string_view CLAIMED_BEST_DX = "CODXC";
constexpr std::string_view CLAIMED_TOTAL_SCORE = "CToSc";
constexpr std::string_view CONTACTS_SECTION = "QSORecords";
constexpr long HUNDREDTHS = 100;

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return upperCaseCharacter(static_cast<unsigned char>(x)) ==
                      upperCaseCharacter(static_cast<unsigned char>(y));
           });
}

/// A six-character locator read from log bytes, or nothing.
std::optional<GridPosition> sixCharacterLocator(std::string_view text) {
    if (text.size() != LOCATOR_LENGTH) {
        return std::nullopt;
    }
    char32_t wide[LOCATOR_LENGTH];
    for (std::size_t i = 0; i < LOCATOR_LENGTH; ++i) {
        wide[i] = static_cast<unsigned char>(text[i]);
    }
    const std::u32string_view locator(wide, LOCATOR_LENGTH);
    if (findGridLocatorProblem(locator)) {
        return std::nullopt;
    }
    return gridCentre(locator);
}

std::optional<long> wholeNumber(std::string_view text) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

/// Splits a contact line at ';': true when it has exactly CONTACT_FIELDS fields.
bool splitContact(std::string_view line, std::array<std::string_view, CONTACT_FIELDS>& fields) {
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t semicolon = line.find(';', start);
        if (count == CONTACT_FIELDS) {
            return false;
        }
        fields[count++] = line.substr(start, semicolon - start);
        if (semicolon == std::string_view::npos) {
            break;
        }
        start = semicolon + 1;
    }
    return count == CONTACT_FIELDS;
}

}  // namespace

Score scoreContact(const std::optional<GridPosition>& own, std::string_view receivedWwl,
                   bool duplicate) {
    Score score;
    if (duplicate) {
        score.note = "duplicate";
        return score;
    }
    if (!own) {
        score.note = "no valid own locator (PWWLo)";
        return score;
    }
    const auto other = sixCharacterLocator(receivedWwl);
    if (!other) {
        score.note = "no valid six-character locator";
        return score;
    }
    const ContestScore contest = contestScore(*own, *other);
    score.scored = true;
    score.hundredthsKm = contest.hundredthsKm;
    score.points = contest.points;
    return score;
}

Line Reader::read(std::string_view text) {
    Line line;
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos || !trimmed(text.substr(close + 1)).empty()) {
            line.kind = Line::Kind::Malformed;
            line.problem = "a section line without its closing ']'";
            return line;
        }
        const std::string_view inside = text.substr(1, close - 1);
        const std::size_t semicolon = inside.find(';');
        line.kind = Line::Kind::Section;
        line.key = inside.substr(0, semicolon);
        line.value = semicolon == std::string_view::npos ? std::string_view()
                                                         : inside.substr(semicolon + 1);
        if (sameText(line.key, "REG1TEST")) {
            section_ = Section::Header;
        } else if (sameText(line.key, "Remarks")) {
            section_ = Section::Remarks;
        } else if (sameText(line.key, CONTACTS_SECTION)) {
            section_ = Section::Contacts;
        } else if (sameText(line.key, "END")) {
            section_ = Section::End;
        } else {
            section_ = Section::Other;
        }
        return line;
    }

    switch (section_) {
        case Section::Header: {
            if (trimmed(text).empty()) {
                return line;
            }
            const std::size_t equals = text.find('=');
            if (equals == std::string_view::npos) {
                line.kind = Line::Kind::Malformed;
                line.problem = "a header line without '='";
                return line;
            }
            line.kind = Line::Kind::Header;
            line.key = text.substr(0, equals);
            line.value = text.substr(equals + 1);
            if (line.key == OWN_LOCATOR) {
                own_ = sixCharacterLocator(trimmed(line.value));
                if (!own_) {
                    line.kind = Line::Kind::Malformed;
                    line.problem = "PWWLo is no six-character locator";
                }
            } else if (line.key == CLAIMED_TOTAL) {
                claimedTotal_ = std::string(line.value);
            } else if (line.key == CLAIMED_BEST_DX) {
                claimedBestDx_ = std::string(line.value);
            } else if (line.key == CLAIMED_TOTAL_SCORE) {
                claimedTotalScore_ = std::string(line.value);
            }
            return line;
        }
        case Section::Contacts: {
            if (trimmed(text).empty()) {
                return line;
            }
            if (!splitContact(text, line.fields)) {
                line.kind = Line::Kind::Malformed;
                line.problem = "a contact line without its 15 fields separated by ';'";
                return line;
            }
            line.kind = Line::Kind::Contact;
            line.claimedPoints = wholeNumber(trimmed(line.fields[Points]));
            const bool duplicate = sameText(trimmed(line.fields[Duplicate]), "D");
            line.score = scoreContact(own_, trimmed(line.fields[ReceivedWwl]), duplicate);
            ++contacts_;
            claimedSum_ += line.claimedPoints.value_or(0);
            computedSum_ += line.score.points;
            if (line.score.points > 0 && line.score.hundredthsKm > bestDx_.hundredthsKm) {
                bestDx_ = {std::string(trimmed(line.fields[Call])),
                           std::string(trimmed(line.fields[ReceivedWwl])), line.score.hundredthsKm};
            }
            return line;
        }
        case Section::Start:
            if (!trimmed(text).empty()) {
                line.kind = Line::Kind::Malformed;
                line.problem = "text before [REG1TEST;1]";
            }
            return line;
        default:
            return line;
    }
}

std::string bestDxText(const BestDx& best) {
    return best.call + ";" + best.wwl + ";" + std::to_string(best.hundredthsKm / HUNDREDTHS);
}

std::string fixedLine(std::string_view text, const Line& line, const Reader& reader) {
    switch (line.kind) {
        case Line::Kind::Section:
            if (sameText(line.key, CONTACTS_SECTION)) {
                // "[QSORecords;N]": only the count changes.
                const std::size_t countStart = text.find(';');
                const std::size_t close = text.find(']');
                if (countStart != std::string_view::npos && countStart < close) {
                    return std::string(text.substr(0, countStart + 1)) +
                           std::to_string(reader.contacts()) + std::string(text.substr(close));
                }
            }
            break;
        case Line::Kind::Header: {
            const std::string head = std::string(line.key) + "=";
            if (line.key == CLAIMED_TOTAL) {
                return head + std::to_string(reader.computedSum());
            }
            if (line.key == CLAIMED_BEST_DX && reader.bestDx().hundredthsKm >= 0) {
                return head + bestDxText(reader.bestDx());
            }
            if (line.key == CLAIMED_TOTAL_SCORE && reader.claimedTotal() &&
                trimmed(line.value) == trimmed(*reader.claimedTotal())) {
                return head + std::to_string(reader.computedSum());
            }
            break;
        }
        case Line::Kind::Contact: {
            // Only the points field changes: the bytes before and after it stay.
            const std::string_view points = line.fields[Points];
            const std::size_t start = static_cast<std::size_t>(points.data() - text.data());
            return std::string(text.substr(0, start)) + std::to_string(line.score.points) +
                   std::string(text.substr(start + points.size()));
        }
        default:
            break;
    }
    return std::string(text);
}

}  // namespace velmoro::edi
