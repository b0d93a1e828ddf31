#pragma once
// Reads back what the toolpath picture drew: per view its axes, its extents and the commands of
// its path elements, and checks the whole file with an XML parser.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace moltrane::testing {

struct PathCommand {
  char op = 'M';  // M, L or A
  bool rapid = false;
  double h = 0, v = 0;                      // the point it ends at
  double radius = 0;                        // A
  int large = 0, sweep = 0;                 // A
  double from_h = 0, from_v = 0;            // where it started
};

struct ReadView {
  std::string axes;
  std::vector<double> extents;  // min_h max_h min_v max_v
  std::vector<PathCommand> commands;
};

inline std::string Attribute(const std::string& text, std::size_t from, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const std::size_t end_of_tag = text.find('>', from);
  const std::size_t at = text.find(key, from);
  if (at == std::string::npos || at > end_of_tag) return "";
  const std::size_t value = at + key.size();
  return text.substr(value, text.find('"', value) - value);
}

inline std::vector<ReadView> ReadViews(const std::string& svg) {
  std::vector<ReadView> views;
  const std::string head = "<g class=\"view\"";
  for (std::size_t at = svg.find(head); at != std::string::npos;) {
    const std::size_t next = svg.find(head, at + 1);
    const std::string part = svg.substr(at, next == std::string::npos ? std::string::npos : next - at);
    ReadView view;
    view.axes = Attribute(part, 0, "data-axes");
    std::istringstream extents(Attribute(part, 0, "data-extents"));
    for (double x; extents >> x;) view.extents.push_back(x);
    const std::size_t drawing = part.find("<g class=\"toolpath\"");
    for (std::size_t p = part.find("<path ", drawing); drawing != std::string::npos && p != std::string::npos;
         p = part.find("<path ", p + 1)) {
      if (part.compare(p, 16, "<path class=\"r\" ") != 0 && part.compare(p, 16, "<path class=\"f\" ") != 0) break;
      const bool rapid = part[p + 13] == 'r';
      std::istringstream in(Attribute(part, p, "d"));
      double pen_h = 0, pen_v = 0;
      for (char op; in >> op;) {
        PathCommand cmd;
        cmd.op = op;
        cmd.rapid = rapid;
        cmd.from_h = pen_h;
        cmd.from_v = pen_v;
        if (cmd.op == 'A') {
          double ry = 0, rotation = 0;
          in >> cmd.radius >> ry >> rotation >> cmd.large >> cmd.sweep;
        }
        in >> cmd.h >> cmd.v;
        pen_h = cmd.h;
        pen_v = cmd.v;
        view.commands.push_back(cmd);
      }
    }
    views.push_back(view);
    at = next;
  }
  return views;
}

// True when python's XML parser reads the file.
inline bool ParsesAsXml(const std::string& path) {
  const std::string command =
      "python3 -c 'import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])' '" + path + "' 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

}  // namespace moltrane::testing
