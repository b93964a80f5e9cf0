/*
 * Fills lines greedily from coloured text. wrapText() has splitAtoms() cut the runs into atoms,
 * measures them, then joins atoms with no break between them into clusters and hands these, with
 * the spaces and newlines, to a LineBuilder in text order. The builder keeps one open line with
 * its running width, and flush() closes it when a cluster does not fit or a newline comes. Atoms
 * only view the runs' text, so the runs must outlive them; flush() copies the text into the
 * result.
 */
#include "platform/engine/text_wrap.h"

#include <string>

#include "platform/engine/utf8.h"

namespace castaway::engine {

namespace {

enum class AtomKind { word, cjk, space, newline };

// The smallest pieces of text the wrapper moves: a Latin word within one run,
// one CJK character, a stretch of spaces or a line break.
struct Atom {
  std::string_view text;
  Color color;
  AtomKind kind = AtomKind::word;
  bool breakBefore = false;  // a line may end just before this atom
  float width = 0.0f;
};

bool isSpace(char32_t c) {
  return c == U' ' || c == U'\t';
}

// The full-width space U+3000 lies in a range of isCjk(), so it counts as a CJK character here,
// not as a space.
AtomKind kindOf(char32_t c) {
  if (c == U'\n') return AtomKind::newline;
  if (isSpace(c)) return AtomKind::space;
  if (isCjk(c)) return AtomKind::cjk;
  return AtomKind::word;
}

// Marks the break points while cutting, when the characters on both sides are known. "Hi 世界。"
// becomes Hi, a space, 世, 界 and 。 with a break allowed before 世 and 界 but not before 。, so 界。
// later moves as one cluster.
std::vector<Atom> splitAtoms(std::span<const TextRun> runs) {
  std::vector<Atom> atoms;
  char32_t previous = 0;  // last character seen, across runs
  AtomKind previousKind = AtomKind::newline;
  for (const TextRun& run : runs) {
    const std::string_view text = run.text;
    std::size_t i = 0;
    while (i < text.size()) {
      const Utf8Char ch = decodeUtf8(text, i);
      const AtomKind kind = kindOf(ch.code);
      // The last atom must end in memory exactly where this character begins. That stops an atom
      // from reaching into another run, whose colour may differ.
      const bool extendsWord =
          kind == AtomKind::word && previousKind == AtomKind::word && !atoms.empty() &&
          atoms.back().kind == AtomKind::word &&
          atoms.back().text.data() + atoms.back().text.size() == text.data() + i;
      const bool extendsSpace =
          kind == AtomKind::space && !atoms.empty() && atoms.back().kind == AtomKind::space &&
          atoms.back().text.data() + atoms.back().text.size() == text.data() + i;
      if (extendsWord || extendsSpace) {
        atoms.back().text =
            std::string_view(atoms.back().text.data(), atoms.back().text.size() + ch.length);
      } else {
        Atom atom{text.substr(i, ch.length), run.color, kind, false, 0.0f};
        if (kind == AtomKind::word || kind == AtomKind::cjk) {
          const bool besideCjk = kind == AtomKind::cjk || previousKind == AtomKind::cjk;
          atom.breakBefore =
              previousKind == AtomKind::space ||
              (besideCjk && !forbiddenAtLineStart(ch.code) && !forbiddenAtLineEnd(previous));
        }
        atoms.push_back(atom);
      }
      previous = ch.code;
      previousKind = kind;
      i += ch.length;
    }
  }
  return atoms;
}

class LineBuilder {
 public:
  LineBuilder(float maxWidth, const MeasureText& measure)
      : maxWidth_(maxWidth), measure_(measure) {}

  void addSpace(const Atom& atom) {
    // Leading spaces after a newline stay as indentation. Spaces are added without a fit check: if
    // they overrun the line, the next cluster wraps and flush() trims them.
    if (softStart_ && line_.empty()) return;  // spaces that caused the wrap
    line_.push_back(atom);
    width_ += atom.width;
  }

  // A run of atoms with no break opportunity inside.
  void addCluster(std::span<const Atom> cluster) {
    float w = 0.0f;
    for (const Atom& atom : cluster) w += atom.width;
    if (fits(w)) {
      append(cluster);
      return;
    }
    // With a limit of 100, a line at 70 and a cluster of 40, the line is closed and the cluster
    // opens the next one. A line holding only spaces is not closed, which would leave an empty
    // line above the text.
    if (hasContent()) flush(true);
    if (fits(w)) {
      append(cluster);
      return;
    }
    // Wider than a whole line: cut between characters.
    for (const Atom& atom : cluster) {
      std::size_t i = 0;
      while (i < atom.text.size()) {
        const std::size_t length = decodeUtf8(atom.text, i).length;
        Atom piece = atom;
        piece.text = atom.text.substr(i, length);
        piece.width = measure_(piece.text);
        // The hasContent() test lets a line take at least one character, even one wider than the
        // limit; without it such a character would first flush an empty line.
        if (!fits(piece.width) && hasContent()) flush(true);
        line_.push_back(piece);
        width_ += piece.width;
        i += length;
      }
    }
  }

  void hardBreak() { flush(false); }

  std::vector<TextLine> finish() {
    flush(false);
    return std::move(lines_);
  }

 private:
  // The 0.01 absorbs rounding in the summed float widths, so text that just fits is not wrapped.
  bool fits(float w) const { return maxWidth_ <= 0.0f || width_ + w <= maxWidth_ + 0.01f; }

  bool hasContent() const {
    for (const Atom& atom : line_) {
      if (atom.kind != AtomKind::space) return true;
    }
    return false;
  }

  void append(std::span<const Atom> cluster) {
    for (const Atom& atom : cluster) {
      line_.push_back(atom);
      width_ += atom.width;
    }
  }

  void flush(bool soft) {
    std::size_t end = line_.size();
    if (soft) {
      while (end > 0 && line_[end - 1].kind == AtomKind::space) --end;
    }
    TextLine out;
    for (std::size_t i = 0; i < end; ++i) {
      const Atom& atom = line_[i];
      // The width is summed again because width_ still includes the spaces trimmed above.
      out.width += atom.width;
      if (!out.runs.empty() && out.runs.back().color == atom.color) {
        out.runs.back().text.append(atom.text);
      } else {
        out.runs.push_back(TextRun{std::string(atom.text), atom.color});
      }
    }
    lines_.push_back(std::move(out));
    line_.clear();
    width_ = 0.0f;
    softStart_ = soft;
  }

  float maxWidth_;
  const MeasureText& measure_;
  std::vector<Atom> line_;
  float width_ = 0.0f;
  bool softStart_ = false;
  std::vector<TextLine> lines_;
};

}  // namespace

std::vector<TextLine> wrapText(std::span<const TextRun> runs, float maxWidth,
                               const MeasureText& measure) {
  std::vector<Atom> atoms = splitAtoms(runs);
  // Without this return, finish() would give one empty line for empty text.
  if (atoms.empty()) return {};
  for (Atom& atom : atoms) {
    if (atom.kind != AtomKind::newline) atom.width = measure(atom.text);
  }
  LineBuilder builder(maxWidth, measure);
  std::size_t i = 0;
  while (i < atoms.size()) {
    const Atom& atom = atoms[i];
    if (atom.kind == AtomKind::newline) {
      builder.hardBreak();
      ++i;
    } else if (atom.kind == AtomKind::space) {
      builder.addSpace(atom);
      ++i;
    } else {
      // The first atom's own breakBefore is not looked at, since a cluster starts here in any
      // case.
      std::size_t end = i + 1;
      while (end < atoms.size() &&
             (atoms[end].kind == AtomKind::word || atoms[end].kind == AtomKind::cjk) &&
             !atoms[end].breakBefore) {
        ++end;
      }
      builder.addCluster(std::span<const Atom>(atoms).subspan(i, end - i));
      i = end;
    }
  }
  return builder.finish();
}

}  // namespace castaway::engine
