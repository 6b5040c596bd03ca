#pragma once
// The one reader of a sub-command's arguments. Every command declares its options; a value
// option takes "--name VALUE" or "--name=VALUE", a flag stands alone, "--" ends the options, and
// every other word is positional in the order given ("-" for standard input and "-5" among them).
// Errors name the option: an unknown one, a value missing, a flag given a value, an option given
// twice.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ftf::cli {

struct OptionDef {
    std::string name;          ///< "--catalog", or a short "-o"
    bool takesValue = true;
    std::string alias = {};    ///< a second name of the same option ("--output" beside "-o")
};

/// A flag: an option without a value.
inline OptionDef Flag(std::string name) { return OptionDef{std::move(name), false}; }

/// `a` followed by `b`.
std::vector<OptionDef> operator+(std::vector<OptionDef> a, const std::vector<OptionDef>& b);

class ParsedArgs {
public:
    std::vector<std::string> positional;

    /// True when the option (by either of its names) was given.
    bool Has(std::string_view name) const;
    /// The option's value; nullopt when it was not given (a flag has an empty value).
    std::optional<std::string> Value(std::string_view name) const;
    /// The option's value, or `fallback` when it was not given.
    std::string ValueOr(std::string_view name, const std::string& fallback = {}) const;
    /// The option's value; throws FtfError "не задан параметр NAME" when it was not given.
    std::string Required(std::string_view name) const;

private:
    friend ParsedArgs ParseArgs(const std::vector<std::string>&, const std::vector<OptionDef>&, std::string_view);
    std::map<std::string, std::string, std::less<>> given_;  ///< by the option's first name
    std::vector<OptionDef> options_;
};

/// Reads `args` against `options`; "--help" and "-h" are always known flags. `command` ("words",
/// "order build") names the help in the message on an unknown option. Throws FtfError.
ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::vector<OptionDef>& options,
                     std::string_view command = {});

/// True when "--help" or "-h" is among `args`, whatever else they hold.
bool AsksForHelp(const std::vector<std::string>& args);

}  // namespace ftf::cli
