/*
 * Parses a sub-command's words against its declared options in one pass. ParseArgs walks the words
 * left to right and sends each non-option word, and every word after "--", to positional. It
 * resolves each option name or alias through Find and stores the value under the option's first
 * name in given_. Has, Value, ValueOr and Required resolve a name through the same table, so an
 * alias and the first name read the same entry. Only ParseArgs fills a ParsedArgs, and it adds
 * --help and -h to the table.
 */
#include "cli/CliArgs.h"

#include <algorithm>

#include "cli/CliText.h"
#include "common/Error.h"

namespace ftf::cli {

namespace {

// "-" alone (standard input) and negative numbers ("-5", "-.5") are words, not options.
bool LooksLikeOption(const std::string& s) {
    // A lone "-" fails the size test, and "-5", "-.5" and "-,5" fail the second-character test;
    // "--", "--name" and "-x" all count as options.
    if (s.size() < 2 || s[0] != '-') return false;
    const char c = s[1];
    return !(c >= '0' && c <= '9') && c != '.' && c != ',';
}

// Linear search where the first definition matching by name or non-empty alias wins, so a later
// definition with the same name is never found.
const OptionDef* Find(const std::vector<OptionDef>& options, std::string_view name) {
    for (const OptionDef& o : options)
        if (o.name == name || (!o.alias.empty() && o.alias == name)) return &o;
    return nullptr;
}

}  // namespace

std::vector<OptionDef> operator+(std::vector<OptionDef> a, const std::vector<OptionDef>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

bool ParsedArgs::Has(std::string_view name) const {
    const OptionDef* o = Find(options_, name);
    // A name no option defines is looked up as it stands; given_ holds only first names of known
    // options, so it gives false.
    return given_.find(o ? std::string_view(o->name) : name) != given_.end();
}

std::optional<std::string> ParsedArgs::Value(std::string_view name) const {
    const OptionDef* o = Find(options_, name);
    auto it = given_.find(o ? std::string_view(o->name) : name);
    if (it == given_.end()) return std::nullopt;
    return it->second;
}

std::string ParsedArgs::ValueOr(std::string_view name, const std::string& fallback) const {
    return Value(name).value_or(fallback);
}

std::string ParsedArgs::Required(std::string_view name) const {
    std::optional<std::string> v = Value(name);
    if (!v) throw FtfError("не задан параметр " + std::string(name));
    return *v;
}

ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::vector<OptionDef>& options,
                     std::string_view command) {
    ParsedArgs a;
    // The help flags go after the command's own options, so a command that declares "--help" or
    // "-h" itself keeps its definition, because Find returns the first match.
    a.options_ = options + std::vector<OptionDef>{Flag("--help"), Flag("-h")};
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (optionsEnded || !LooksLikeOption(word)) {
            a.positional.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // Only the first "=" splits, so "--name=a=b" has the value "a=b"; without "=", substr with
        // npos keeps the whole word as the name.
        const std::size_t eq = word.find('=');
        const std::string name = word.substr(0, eq);
        const OptionDef* o = Find(a.options_, name);
        if (!o) {
            std::string message = "неизвестный параметр «" + Excerpt(name) + "»";
            if (!command.empty()) message += "; справка: ftf " + std::string(command) + " --help";
            throw FtfError(message);
        }
        std::string value;
        if (!o->takesValue) {
            if (eq != std::string::npos) throw FtfError("параметр " + name + " не принимает значения");
        } else if (eq != std::string::npos) {
            value = word.substr(eq + 1);
        } else {
            // "--decimals --one рубль" forgot the value; taking "--one" as it would hide the slip.
            if (i + 1 >= args.size() || Find(a.options_, args[i + 1].substr(0, args[i + 1].find('='))))
                throw FtfError("у параметра " + name + " нет значения");
            value = args[++i];
        }
        // Keyed by the first name, so "-o A --output B" counts as the same option given twice.
        if (!a.given_.emplace(o->name, std::move(value)).second) throw FtfError("параметр " + name + " задан дважды");
    }
    return a;
}

bool AsksForHelp(const std::vector<std::string>& args) {
    // Looks at the raw words, so a "--help" after "--" or in a value's place still asks for help:
    // "--currency --help" prints the help.
    return std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; });
}

}  // namespace ftf::cli
