/*
 * Turns marked-up text into coloured runs in one left-to-right scan, keeping the open colours on a
 * stack. When the scan recognises a tag, parseRichText first hands the text before it to append in
 * the colour then in force, and only afterwards pushes or pops. plainText joins the runs of the
 * same parser, so both agree on what is markup.
 */
#include "platform/engine/rich_text.h"

namespace castaway::engine {

namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

void append(std::vector<TextRun>& runs, std::string_view text, Color color) {
  if (text.empty()) return;
  // Merging by colour also joins text across an empty pair: "a<color=#FF0000></color>b" gives one
  // run "ab".
  if (!runs.empty() && runs.back().color == color) {
    runs.back().text.append(text);
    return;
  }
  runs.push_back(TextRun{std::string(text), color});
}

}  // namespace

std::vector<TextRun> parseRichText(std::string_view marked, Color base) {
  std::vector<TextRun> runs;
  std::vector<Color> stack;
  std::size_t textStart = 0;
  std::size_t i = 0;
  const auto current = [&] { return stack.empty() ? base : stack.back(); };
  while (i < marked.size()) {
    if (marked[i] != '<') {
      ++i;
      continue;
    }
    const std::string_view rest = marked.substr(i);
    std::size_t tagLength = 0;
    bool opens = false;
    Color opened;
    if (rest.starts_with(kClose)) {
      if (!stack.empty()) tagLength = kClose.size();
    } else if (rest.starts_with(kOpen)) {
      const std::size_t end = rest.find('>');
      if (end != std::string_view::npos) {
        if (const auto color = parseHexColor(rest.substr(kOpen.size(), end - kOpen.size()))) {
          // The position counts from the '<': in "<color=#FF0000>" the '>' is at 14, so 15
          // characters are skipped.
          tagLength = end + 1;
          opens = true;
          opened = *color;
        }
      }
    }
    if (tagLength == 0) {
      ++i;  // not markup: the '<' is plain text
      continue;
    }
    append(runs, marked.substr(textStart, i - textStart), current());
    if (opens) {
      stack.push_back(opened);
    } else {
      stack.pop_back();
    }
    i += tagLength;
    textStart = i;
  }
  append(runs, marked.substr(textStart), current());
  return runs;
}

std::string plainText(std::string_view marked) {
  std::string out;
  for (const TextRun& run : parseRichText(marked, Color::white())) out += run.text;
  return out;
}

}  // namespace castaway::engine
