/*
 * Turns scene text into a SceneDesc in one pass over the characters, without a separate token
 * step. run() alternates between block headers and key = value lines; a key goes to the last
 * component opened, or to the last node if no component has followed it. value() reads nested
 * values by recursion. The helpers share one position and one line count, so whatever consumes a
 * line break must count it too. The first mistake throws a SceneError, and no partial result comes
 * out.
 */
#include "platform/scene/scene_file.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace plat {

namespace {

// Lists, records and calls nest far less than this in any real scene; the
// limit keeps a hostile file from running the parser (and the freeing of
// what it built) off the end of the stack.
constexpr int kMaxNesting = 64;

// Names are ASCII, whatever the locale says.
bool identChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Good for one run, since the position and line are not reset. It keeps a view of the text and a
// reference to the file name, so both must outlive it; the blocks it makes share their own copy of
// the name.
class Parser {
 public:
  Parser(std::string_view text, const std::string& file)
      : t_(text), file_(file), source_(std::make_shared<const std::string>(file)) {}

  SceneDesc run() {
    SceneDesc desc;
    desc.file = file_;
    // Both point into vectors that grow: node into desc.nodes, comp into that node's components.
    // An append may move the elements, so each pointer is taken again right after its push_back,
    // and a new node clears comp.
    ComponentDesc* comp = nullptr;
    NodeDesc* node = nullptr;
    for (;;) {
      skipAll();
      if (eof()) break;
      if (peek() == '[') {
        // Kept because headerAttributes() goes past the line break, so line_ has moved on by the
        // time the checks below can fail.
        const int headerLine = line_;
        ++p_;
        std::string kind = ident();
        auto attrs = headerAttributes();
        if (kind == "node" || kind == "instance") {
          NodeDesc n;
          n.file = source_;
          n.line = headerLine;
          // Name and kind are tested together, so a known attribute of the wrong kind ends in the
          // same error as an unknown one. If an attribute is given twice, the later one wins.
          for (auto& [k, v] : attrs) {
            if (k == "name" && v.kind == Value::Kind::String) n.name = v.s;
            else if (k == "parent" && v.kind == Value::Kind::String) n.parent = v.s;
            else if (k == "active" && v.kind == Value::Kind::Bool) n.active = v.b, n.hasActive = true;
            else if (k == "template" && v.kind == Value::Kind::Bool) n.isTemplate = v.b;
            else if (k == "scene" && kind == "instance" && v.kind == Value::Kind::String) n.instance = v.s;
            else fail(headerLine, "unknown or wrongly typed " + kind + " attribute " + k);
          }
          // Looks at the value, so an empty name fails just as a missing one does.
          if (kind == "node" && n.name.empty()) fail(headerLine, "a node needs name=\"...\"");
          if (kind == "instance" && n.instance.empty()) fail(headerLine, "an instance needs scene=\"...\"");
          desc.nodes.push_back(std::move(n));
          node = &desc.nodes.back();
          comp = nullptr;
        } else if (kind == "component") {
          if (!node) fail(headerLine, "a component must follow a node");
          ComponentDesc c;
          c.file = source_;
          c.line = headerLine;
          for (auto& [k, v] : attrs) {
            if (k == "type" && v.kind == Value::Kind::String) c.type = v.s;
            else if (k == "enabled" && v.kind == Value::Kind::Bool) c.enabled = v.b;
            else if (k == "override" && v.kind == Value::Kind::Bool) c.isOverride = v.b;
            else fail(headerLine, "unknown or wrongly typed component attribute " + k);
          }
          if (c.type.empty()) fail(headerLine, "a component needs type=\"...\"");
          if (c.isOverride && node->instance.empty())
            fail(headerLine, "override=true belongs to a component after an [instance]");
          node->components.push_back(std::move(c));
          comp = &node->components.back();
        } else {
          fail(headerLine, "unknown block [" + kind + "]");
        }
        continue;
      }
      const int keyLine = line_;
      std::string key = ident();
      if (key.empty()) fail(line_, std::string("unexpected character '") + peek() + "'");
      skipSpaces();
      expect('=');
      Value v = value();
      endOfLine();
      // Component fields are kept in order as parsed, under whatever name; node properties are
      // checked at once.
      if (comp) {
        comp->fields.emplace_back(key, std::move(v));
      } else if (node) {
        nodeProperty(*node, key, v, keyLine);
      } else {
        fail(keyLine, "a field must follow a node or component");
      }
    }
    return desc;
  }

 private:
  [[noreturn]] void fail(int line, const std::string& msg) {
    throw SceneError(file_ + ":" + std::to_string(line) + ": " + msg);
  }
  bool eof() const { return p_ >= t_.size(); }
  // The zero at the end of the text lets callers compare without testing eof() first.
  char peek() const { return eof() ? '\0' : t_[p_]; }
  void skipSpaces() {
    while (!eof() && (peek() == ' ' || peek() == '\t' || peek() == '\r')) ++p_;
  }
  void skipComment() {
    if (peek() == '#')
      while (!eof() && peek() != '\n') ++p_;
  }
  // Inside brackets, newlines and comments are white space.
  void skipAll() {
    // A comment stops before its line break, which the same round then consumes and counts. The
    // loop ends at the first character that means something, or at the end of the text.
    for (;;) {
      skipSpaces();
      skipComment();
      if (peek() == '\n') {
        ++p_;
        ++line_;
        continue;
      }
      return;
    }
  }
  void endOfLine() {
    skipSpaces();
    skipComment();
    if (eof()) return;
    if (peek() != '\n') fail(line_, std::string("unexpected '") + peek() + "' after the value");
    ++p_;
    ++line_;
  }
  void expect(char c) {
    if (peek() != c) fail(line_, std::string("expected '") + c + "'");
    ++p_;
  }
  // May return an empty string, which callers must test; a leading digit is accepted.
  std::string ident() {
    skipSpaces();
    size_t start = p_;
    while (!eof() && identChar(peek())) ++p_;
    return std::string(t_.substr(start, p_ - start));
  }

  std::vector<std::pair<std::string, Value>> headerAttributes() {
    std::vector<std::pair<std::string, Value>> attrs;
    for (;;) {
      // Only spaces are skipped here, so a line break between attributes is an error, while one
      // inside a bracketed value is fine.
      skipSpaces();
      if (peek() == ']') {
        ++p_;
        break;
      }
      std::string k = ident();
      if (k.empty()) fail(line_, "expected an attribute or ']'");
      skipSpaces();
      expect('=');
      attrs.emplace_back(k, value());
    }
    endOfLine();
    return attrs;
  }

  static std::string label(const NodeDesc& n) { return n.name.empty() ? n.instance : n.name; }

  void nodeProperty(NodeDesc& n, const std::string& key, const Value& v, int line) {
    auto vec = [&](Vec3& out) {
      // A vector value may hold 4 numbers, but a node property takes 2 or 3.
      if (v.kind != Value::Kind::Vector || v.vec.size() < 2 || v.vec.size() > 3)
        fail(line, label(n) + ": " + key + ": expected (x, y[, z])");
      out.x = static_cast<float>(v.vec[0]);
      out.y = static_cast<float>(v.vec[1]);
      // Without a z the old one stays: scale = (2, 3) on a fresh node gives (2, 3, 1), while a
      // position gets z 0.
      out.z = v.vec.size() > 2 ? static_cast<float>(v.vec[2]) : out.z;
    };
    // The flags record what was given, so that an instance replaces only those properties of its
    // root.
    if (key == "position") vec(n.position), n.hasPosition = true;
    else if (key == "rotation") vec(n.rotation), n.hasRotation = true;
    else if (key == "scale") vec(n.scale), n.hasScale = true;
    else fail(line, label(n) + ": unknown node property " + key);
  }

  // Entries up to `close`, separated by commas (a trailing one is allowed);
  // readEntry reads one.
  template <class F>
  void commaList(char close, const char* badSeparator, F&& readEntry) {
    for (;;) {
      skipAll();
      // Testing for the close before each entry is what admits an empty list and a trailing comma.
      // A second comma in a row, or the end of the text, reaches readEntry(), which fails on it.
      if (peek() == close) {
        ++p_;
        return;
      }
      readEntry();
      skipAll();
      if (peek() == ',') ++p_;
      else if (peek() != close) fail(line_, badSeparator);
    }
  }

  // Counts one level of nesting while it lives.
  struct Nested {
    Parser& p;
    explicit Nested(Parser& parser) : p(parser) {
      // Level 64 still passes and 65 fails. A throw here skips the destructor, which does no harm
      // as the error ends the parse.
      if (++p.depth_ > kMaxNesting)
        p.fail(p.line_, "values nest deeper than " + std::to_string(kMaxNesting) + " levels");
    }
    ~Nested() { --p.depth_; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;
  };

  Value value() {
    // Each value counts, not just each bracket: [[1]] is three levels deep. The count drops again
    // on return, so a long flat list stays shallow.
    const Nested level(*this);
    skipSpaces();
    Value v;
    v.line = line_;
    const char c = peek();
    if (c == '"') {
      v.kind = Value::Kind::String;
      v.s = str();
    } else if (c == '-' || c == '+' || c == '.' || std::isdigit(static_cast<unsigned char>(c))) {
      number(v);
    } else if (c == '(') {
      ++p_;
      v.kind = Value::Kind::Vector;
      // Unlike commaList(), this takes no empty vector and no trailing comma, because number()
      // must find a number each time: (1, 2,) fails.
      for (;;) {
        skipAll();
        Value n;
        number(n);
        if (!v.vec.add(n.number())) fail(v.line, "a vector has 2 to 4 numbers");
        skipAll();
        if (peek() == ',') {
          ++p_;
          continue;
        }
        expect(')');
        break;
      }
      if (v.vec.size() < 2) fail(v.line, "a vector has 2 to 4 numbers");
    } else if (c == '[') {
      ++p_;
      v.kind = Value::Kind::Array;
      commaList(']', "expected ',' or ']' in a list", [&] { v.items.push_back(value()); });
    } else if (c == '{') {
      ++p_;
      v.kind = Value::Kind::Record;
      commaList('}', "expected ',' or '}' in a record", [&] {
        std::string k = ident();
        if (k.empty()) fail(line_, "expected a field name or '}' in a record");
        skipSpaces();
        expect('=');
        v.fields.emplace_back(k, value());
      });
    } else if (std::isalpha(static_cast<unsigned char>(c))) {
      std::string word = ident();
      if (word == "true" || word == "false") {
        v.kind = Value::Kind::Bool;
        v.b = word == "true";
      } else if (word == "null") {
        v.kind = Value::Kind::Null;
      } else {
        // A bare word is a call only if a bracket follows. Any name is accepted here, and its
        // arguments are full values that may hold calls themselves.
        skipSpaces();
        if (peek() != '(') fail(line_, "unknown word " + word);
        ++p_;
        v.kind = Value::Kind::Call;
        v.s = word;
        commaList(')', "expected ',' or ')'", [&] { v.items.push_back(value()); });
      }
    } else {
      fail(line_, eof() ? "missing value" : std::string("unexpected '") + c + "'");
    }
    return v;
  }

  void number(Value& v) {
    skipSpaces();
    size_t start = p_;
    if (peek() == '-' || peek() == '+') ++p_;
    bool isFloat = false;
    // Gathers whatever could belong to a number and leaves the strict check to from_chars. A sign
    // counts only right after an e, so 1e-3 is one number, while 1-3 stops at the minus.
    while (!eof() && (std::isdigit(static_cast<unsigned char>(peek())) || peek() == '.' || peek() == 'e' ||
                      peek() == 'E' || ((peek() == '-' || peek() == '+') && (t_[p_ - 1] == 'e' || t_[p_ - 1] == 'E')))) {
      // The spelling decides the kind: 7 is an Int, 7.0 and 7e0 are Floats.
      if (peek() == '.' || peek() == 'e' || peek() == 'E') isFloat = true;
      ++p_;
    }
    std::string s(t_.substr(start, p_ - start));
    // from_chars takes a leading minus but no plus.
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    if (s.empty() || s == "-") fail(line_, "expected a number");
    v.line = line_;
    if (isFloat) {
      v.kind = Value::Kind::Float;
      auto r = std::from_chars(s.data(), s.data() + s.size(), v.f);
      // The whole text must be used up: for 1.2.3 from_chars stops after 1.2, so the number is
      // refused.
      if (r.ec != std::errc() || r.ptr != s.data() + s.size()) fail(line_, "bad number " + s);
      // Every fractional value ends up in a float.
      if (std::fabs(v.f) > std::numeric_limits<float>::max()) fail(line_, "number out of range " + s);
    } else {
      v.kind = Value::Kind::Int;
      auto r = std::from_chars(s.data(), s.data() + s.size(), v.i);
      // An integer too large for v.i also ends here, through the error code.
      if (r.ec != std::errc() || r.ptr != s.data() + s.size()) fail(line_, "bad number " + s);
    }
  }

  std::string str() {
    expect('"');
    std::string out;
    for (;;) {
      // Text cannot run over a line break, so line_ needs no counting in this loop.
      if (eof() || peek() == '\n') fail(line_, "unterminated text");
      char c = t_[p_++];
      if (c == '"') break;
      if (c == '\\') {
        if (eof()) fail(line_, "unterminated text");
        char e = t_[p_++];
        switch (e) {
          case 'n': out += '\n'; break;
          case 't': out += '\t'; break;
          case '"': out += '"'; break;
          case '\\': out += '\\'; break;
          // A backslash before a line break lands here too, so it cannot join lines.
          default: fail(line_, std::string("unknown escape \\") + e);
        }
      } else {
        out += c;
      }
    }
    return out;
  }

  std::string_view t_;
  const std::string& file_;
  SourceFile source_;
  size_t p_ = 0;
  int line_ = 1;
  int depth_ = 0;
};

}  // namespace

// Empty text gives a description without nodes. Parent paths and component types are not looked up
// here.
SceneDesc parseScene(std::string_view text, const std::string& file) { return Parser(text, file).run(); }

}  // namespace plat
