/*
 * Builds a form from its textual description in a single pass, applying each line as soon as it
 * has been read. ReadForm makes a TFormReader, which cuts the text into lines and gives each to a
 * fresh TLineScanner for its names and values. The stack open_ decides what a line may mean: empty
 * before the form, the form alone, or a component on top of it. Faults are thrown without a
 * position and caught in Read, which adds class and line. A fault leaves the form partly filled
 * in, since nothing is rolled back.
 */
#include "FormReader.h"

#include "Controls.h"
#include "DecimalText.h"
#include "Forms.h"
#include "SysUtils.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Callers must pass a valid code point, as nothing is checked here. For example, 233 lies below
// 0x800 and gives 0xC0 | 3 and 0x80 | 41, the bytes C3 A9.
void AppendUtf8(std::string& Out, std::uint32_t CodePoint) {
  if (CodePoint < 0x80) {
    Out += static_cast<char>(CodePoint);
  } else if (CodePoint < 0x800) {
    Out += static_cast<char>(0xC0 | (CodePoint >> 6));
    Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
  } else if (CodePoint < 0x10000) {
    Out += static_cast<char>(0xE0 | (CodePoint >> 12));
    Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (CodePoint >> 18));
    Out += static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
  }
}

// One line of text, read left to right. Every fault is an EReadError without the line
// number, which the reader adds.
class TLineScanner {
public:
  // Blanks are skipped here and after each complete token, so between tokens rest_ starts at the
  // next one or is empty. AtEnd and Peek rely on that.
  explicit TLineScanner(std::string_view Line) : rest_(Line) { SkipSpaces(); }

  bool AtEnd() const { return rest_.empty(); }
  bool Peek(char c) const { return !rest_.empty() && rest_.front() == c; }
  void Expect(char c, const char* What) {
    if (!Peek(c)) throw EReadError(std::string("expected ") + What + Found());
    rest_.remove_prefix(1);
    SkipSpaces();
  }
  void ExpectEnd() {
    if (!AtEnd()) throw EReadError("unexpected text '" + std::string(rest_) + "'");
  }

  std::string Name(const char* What) {
    if (rest_.empty() || !IsNameStart(rest_.front()))
      throw EReadError(std::string("expected ") + What + Found());
    std::size_t length = 1;
    while (length < rest_.size() && IsNameChar(rest_[length]))
      ++length;
    std::string name(rest_.substr(0, length));
    rest_.remove_prefix(length);
    SkipSpaces();
    return name;
  }

  // A property name, dotted for nested properties (Font.Name).
  std::string PropertyName() {
    std::string name = Name("a property name");
    while (Peek('.')) {
      // Blanks are not skipped after the dot, though Name has skipped those before it: "Font
      // .Name" reads as Font.Name, while "Font. Name" is refused.
      rest_.remove_prefix(1);
      name += "." + Name("a property name after '.'");
    }
    return name;
  }

  // The first character alone settles the kind of value. Text left over after the value is not
  // looked at here; ReadLine refuses it through ExpectEnd.
  TPropertyValue Value() {
    if (rest_.empty()) throw EReadError("expected a value after '='");
    const char first = rest_.front();
    if (first == '\'' || first == '#') return TPropertyValue(String());
    if (first == '[') return TPropertyValue(Set());
    if (IsNameStart(first)) return TPropertyValue(TIdentifier{Name("a name")});
    if (IsDigit(first) || first == '-' || first == '+') return Number();
    throw EReadError("expected a value" + Found());
  }

private:
  std::string Found() const {
    return rest_.empty() ? ", found the end of the line"
                         : ", found '" + std::string(rest_.substr(0, 20)) + "'";
  }
  void SkipSpaces() {
    while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t'))
      rest_.remove_prefix(1);
  }

  // 'text' pieces with '' for a quote, joined with #code characters: 'a'#39'b'.
  std::string String() {
    std::string text;
    // Pieces must touch, because blanks are skipped only after the last one. In 'a' 'b' the string
    // ends at a, and the rest is refused as unexpected text.
    while (Peek('\'') || Peek('#')) {
      if (Peek('#'))
        AppendUtf8(text, CharacterCode());
      else
        QuotedPiece(text);
    }
    SkipSpaces();
    return text;
  }

  void QuotedPiece(std::string& Text) {
    rest_.remove_prefix(1);
    for (;;) {
      const auto quote = rest_.find('\'');
      if (quote == std::string_view::npos) throw EReadError("a string is not closed on its line");
      Text += rest_.substr(0, quote);
      rest_.remove_prefix(quote + 1);
      // A quote directly after the closing one means a literal quote, and the piece goes on.
      // 'it''s' adds it, then a quote, then s; '' by itself adds nothing.
      if (!Peek('\'')) return;
      Text += '\'';
      rest_.remove_prefix(1);
    }
  }

  std::uint32_t CharacterCode() {
    rest_.remove_prefix(1);
    std::size_t length = 0;
    while (length < rest_.size() && IsDigit(rest_[length]))
      ++length;
    std::uint32_t code = 0;
    const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + length, code);
    // A number too large for 32 bits is caught by error, and one that fits but lies beyond Unicode
    // by the range test.
    if (length == 0 || error != std::errc() || code == 0 || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF))
      throw EReadError("a character code after '#' must be a number from 1 to 1114111, and not "
                       "a surrogate");
    rest_.remove_prefix(static_cast<std::size_t>(end - rest_.data()));
    return code;
  }

  TIdentifierSet Set() {
    Expect('[', "'['");
    TIdentifierSet set;
    // [] gives an empty set. After a comma a name is required, so [a,] is refused; names keep
    // their order and repeats are not removed here.
    if (!Peek(']')) {
      set.Names.push_back(Name("a name in the set"));
      while (Peek(',')) {
        Expect(',', "','");
        set.Names.push_back(Name("a name in the set"));
      }
    }
    Expect(']', "']' to close the set");
    return set;
  }

  TPropertyValue Number() {
    std::size_t length = (rest_.front() == '-' || rest_.front() == '+') ? 1 : 0;
    bool decimal = false;
    // A sign continues the number only right after an e, so 1e-5 is taken whole but 3-2 stops
    // after 3. Looking back one character is within bounds: with length 0 the first character is a
    // digit, and the test ends there.
    while (length < rest_.size() && (IsDigit(rest_[length]) || rest_[length] == '.' ||
                                     rest_[length] == 'e' || rest_[length] == 'E' ||
                                     ((rest_[length] == '-' || rest_[length] == '+') &&
                                      (rest_[length - 1] == 'e' || rest_[length - 1] == 'E')))) {
      decimal = decimal || !IsDigit(rest_[length]);
      ++length;
    }
    // std::from_chars and ReadDecimal accept no leading '+', so it is dropped from text; written
    // keeps it for messages and for the decimal value.
    const std::string_view text =
        rest_.substr(rest_.front() == '+' ? 1 : 0, length - (rest_.front() == '+' ? 1 : 0));
    const std::string written(rest_.substr(0, length));
    rest_.remove_prefix(length);
    SkipSpaces();
    if (decimal) {
      double number = 0;
      if (!ReadDecimal(text, number)) throw EReadError("'" + written + "' is not a number");
      return TPropertyValue(number, written);
    }
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Besides overflow, this refuses a sign with no digits after it.
    if (error != std::errc() || end != text.data() + text.size())
      throw EReadError("'" + written + "' is not a whole number that fits 64 bits");
    return TPropertyValue(number);
  }

  std::string_view rest_;
};

// Applies one description to one form, line by line.
class TFormReader {
public:
  TFormReader(TForm& Form, const TFormClass& Class) : form_(Form), class_(Class) {}

  void Read(std::string_view Text) {
    std::size_t lineNumber = 0;
    while (!Text.empty()) {
      const auto end = Text.find('\n');
      std::string_view line = Text.substr(0, end);
      Text.remove_prefix(end == std::string_view::npos ? Text.size() : end + 1);
      ++lineNumber;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      try {
        ReadLine(line);
      } catch (const EReadError& error) {
        Fail(lineNumber, error.Message());
      }
    }
    // Faults found after the last line carry that line's number, which is 0 for an empty text.
    if (!finished_) {
      Fail(lineNumber, open_.empty()
                           ? "the description holds no form"
                           : "the description ends before 'end' closes " + open_.back()->Name());
    }
    try {
      // This can be checked only at the end, since components may come in any order.
      class_.CheckAllFieldsBound(bound_);
    } catch (const EReadError& error) {
      Fail(lineNumber, error.Message());
    }
  }

private:
  [[noreturn]] void Fail(std::size_t Line, const std::string& What) const {
    throw EReadError("form description " + class_.ClassName() + ", line " + std::to_string(Line) +
                     ": " + What);
  }

  void ReadLine(std::string_view Line) {
    TLineScanner scan(Line);
    // Blank lines are passed over before the finished_ test, so they may also follow the form's
    // closing 'end'.
    if (scan.AtEnd()) return;
    if (finished_) throw EReadError("text after the form's closing 'end'");
    const std::string word = scan.PropertyName();
    if (word == "object") {
      OpenObject(scan);
    } else if (word == "end") {
      scan.ExpectEnd();
      if (open_.empty()) throw EReadError("'end' without an 'object' to close");
      open_.pop_back();
      finished_ = open_.empty();
    } else {
      if (open_.empty()) throw EReadError("expected 'object', found '" + word + "'");
      scan.Expect('=', "'=' after the property name");
      const TPropertyValue value = scan.Value();
      // The whole line is checked before Assign, so a line with trailing text changes nothing on
      // the form.
      scan.ExpectEnd();
      Assign(*open_.back(), word, value);
    }
  }

  void OpenObject(TLineScanner& Scan) {
    const std::string name = Scan.Name("the object's name");
    Scan.Expect(':', "':' after the object's name");
    const std::string className = Scan.Name("the object's class");
    Scan.ExpectEnd();
    if (open_.empty())
      OpenForm(name, className);
    else
      OpenComponent(name, className);
  }

  void OpenForm(const std::string& Name, const std::string& ClassName) {
    if (ClassName != class_.ClassName())
      throw EReadError("the description is of class " + ClassName + ", the form is a " +
                       class_.ClassName());
    form_.SetName(Name);
    open_.push_back(&form_);
  }

  void OpenComponent(const std::string& Name, const std::string& ClassName) {
    if (open_.size() > 1)
      throw EReadError("only the form holds components; " + open_.back()->Name() + " cannot");
    const TControlFactory factory = FindControlClass(ClassName);
    if (!factory) throw EReadError("unknown class " + ClassName);
    // The set catches a repeated component name; the form's own name is never in it and is
    // compared separately.
    if (!bound_.insert(Name).second || Name == form_.Name())
      throw EReadError("a second component named " + Name);
    TControl& control = factory(form_);
    // The name must be set before BindField, which looks the field up by it. The parent matters
    // later: TForm::Controls lists only controls whose parent is the form, and those are the ones
    // scaled and given peers.
    control.SetName(Name);
    control.SetParent(&form_);
    class_.BindField(form_, control);
    open_.push_back(&control);
  }

  void Assign(TControl& Target, const std::string& Property, const TPropertyValue& Value) {
    // The prefix "On" alone marks an event. Handler runs before SetEvent, so an unknown handler is
    // reported ahead of an unknown event.
    const bool known = Property.starts_with("On")
                           ? Target.SetEvent(Property, class_.Handler(form_, Value.AsIdentifier()))
                           : Target.SetProperty(Property, Value);
    if (!known)
      throw EReadError(Target.Name() + " has no " +
                       (Property.starts_with("On") ? "event " : "property ") + Property);
  }

  TForm& form_;
  const TFormClass& class_;
  // The form comes first, then at most one component, as OpenComponent refuses deeper nesting. The
  // pointers do not own what they point to.
  std::vector<TControl*> open_;
  std::set<std::string> bound_;
  bool finished_ = false;
};

} // namespace

void ReadForm(std::string_view Text, TForm& Form, const TFormClass& Class) {
  TFormReader(Form, Class).Read(Text);
}
