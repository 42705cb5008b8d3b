#pragma once

#include <string>
#include <utility>
#include <vector>

namespace korvane::json_test {

// The members of a JSON object as raw texts, in the order in which they are written; lets a case change,
// drop or add one member of a complete record.
class ObjectText {
 public:
  ObjectText(std::vector<std::pair<std::string, std::string>> members) : members_(std::move(members)) {}

  ObjectText with(const std::string& key, const std::string& raw) const {
    ObjectText copy = *this;
    for (auto& [name, value] : copy.members_) {
      if (name == key) {
        value = raw;
        return copy;
      }
    }
    copy.members_.emplace_back(key, raw);
    return copy;
  }

  ObjectText appended(const std::string& key, const std::string& raw) const {
    ObjectText copy = *this;
    copy.members_.emplace_back(key, raw);
    return copy;
  }

  ObjectText without(const std::string& key) const {
    ObjectText copy = *this;
    std::erase_if(copy.members_, [&](const auto& member) { return member.first == key; });
    return copy;
  }

  ObjectText renamed(const std::string& key, const std::string& new_key) const {
    ObjectText copy = *this;
    for (auto& member : copy.members_) {
      if (member.first == key) member.first = new_key;
    }
    return copy;
  }

  ObjectText prepended(const std::string& key, const std::string& raw) const {
    ObjectText copy = *this;
    copy.members_.insert(copy.members_.begin(), {key, raw});
    return copy;
  }

  std::string text() const {
    std::string out = "{";
    for (const auto& [name, value] : members_) {
      if (out.size() > 1) out += ',';
      out += '"';
      out += name;
      out += "\":";
      out += value;
    }
    return out + "}";
  }

  // The values alone, as the array form.
  std::string array_text() const {
    std::string out = "[";
    for (const auto& member : members_) {
      if (out.size() > 1) out += ',';
      out += member.second;
    }
    return out + "]";
  }

 private:
  std::vector<std::pair<std::string, std::string>> members_;
};

// " at line 1 column {}" for the place just after the first occurrence of `marker` in a one-line text.
inline std::string after(const std::string& text, const std::string& marker) {
  return " at line 1 column " + std::to_string(text.find(marker) + marker.size());
}

}  // namespace korvane::json_test
