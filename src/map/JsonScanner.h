#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

// A strict forward reader of one JSON text (RFC 8259), for answers too large to build a QJsonDocument of
// in a frame: values are read in place or skipped, nothing is kept. Any breach of the grammar, a nesting
// deeper than kMaxDepth or anything after the top value makes failed() true, and every later call
// returns false or none.
//
//   JsonScanner json(body);
//   if (json.beginObject())
//       while (json.nextMember(name)) { name == "a" ? read... : json.skipValue(); }
//   json.finish();
class JsonScanner
{
public:
    static constexpr int kMaxDepth = 512;

    enum class Kind { Object, Array, String, Number, Literal, End };

    explicit JsonScanner(QByteArrayView text);

    bool failed() const { return m_failed; }
    // What the next value is, without reading it; End at the end of the text or after a failure.
    Kind peek();

    // Enters the object or array that comes next; false (and nothing read) when another kind comes.
    bool beginObject();
    bool beginArray();
    // The next member of the object entered last: its name into name, the reader before its value.
    // False after the closing brace, which it reads, or on a failure.
    bool nextMember(QString &name);
    // Before the next element of the array entered last; false after the closing bracket.
    bool nextElement();

    // Reads the next value when it is of that kind; otherwise skips it (checking it) and gives none.
    std::optional<QString> readString();
    std::optional<double> readNumber();
    // Reads any next value without keeping it.
    bool skipValue();
    // True when only blanks follow the top value.
    bool finish();

private:
    void skipBlanks();
    bool fail();
    bool expect(char c);
    bool enter(char open);
    // Past the comma before the next entry of the container that closer ends; false after that closer
    // (which it reads) or on a failure.
    bool nextEntry(char closer);
    bool readStringInto(QString &out);
    bool scanNumber(const char *&begin, const char *&end);
    bool skipLiteral();

    const char *m_cursor;
    const char *m_end;
    // Per open container: whether an element was read yet (a comma comes before the next one).
    std::vector<bool> m_started;
    std::vector<char> m_closers;
    bool m_failed = false;
};
