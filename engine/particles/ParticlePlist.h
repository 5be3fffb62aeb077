#pragma once

#include <string>
#include <unordered_map>

namespace eng {

// The top-level dictionary of an XML property list, as a particle definition stores it:
// key names mapped to numbers, strings or booleans. Nested containers are skipped.
class ParticlePlist {
public:
    // False, with a reason in `error`, when the text is not a property list whose root is a
    // dictionary.
    bool parse(const std::string& text, std::string& error);

    bool has(const std::string& key) const { return _values.count(key) != 0; }
    // The number stored under `key`: reals, integers, booleans (1 or 0) and strings that hold
    // a number. `fallback` when the key is missing or its value is not a finite number.
    float number(const std::string& key, float fallback = 0.f) const;
    // The text of a string value, "" otherwise.
    std::string text(const std::string& key) const;

private:
    struct Value {
        bool isNumber = false;
        double number = 0;
        std::string text;
    };
    std::unordered_map<std::string, Value> _values;
};

}  // namespace eng
