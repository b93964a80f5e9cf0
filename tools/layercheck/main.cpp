// castaway-layercheck: fails when an include or a dependency of the game's
// code points up the layers, or reaches a library that its target does not
// declare as a dependency.
//
//   castaway-layercheck ROOT TARGETS_FILE LAYERS_FILE
//   castaway-layercheck --homes ROOT HOMES_FILE
//
// ROOT is the project folder, TARGETS_FILE the list CMake writes at
// configure time (build/<preset>/layercheck-targets.txt), LAYERS_FILE
// tools/layercheck/layers.txt. With --homes it checks the rules of where
// each kind of code lives instead (tools/layercheck/homes.txt). Exit 0 when
// everything holds, 1 with one "file:line: message" line per finding, 2 on
// bad arguments or a homes file that cannot be read.
#include <fstream>
#include <iostream>
#include <string>

#include "layer_check.h"

namespace {

int checkHomesOf(const char* rootArg, const char* homesArg) {
  using namespace castaway::layercheck;
  std::ifstream in(homesArg);
  if (!in) {
    std::cerr << "castaway-layercheck: cannot read " << homesArg << "\n";
    return 2;
  }
  std::vector<std::string> errors;
  const std::vector<HomeRule> rules = readHomes(in, errors);
  for (const std::string& e : errors) std::cerr << homesArg << ": " << e << "\n";
  if (!errors.empty()) return 2;
  const std::filesystem::path root(rootArg);
  const std::string homesFile =
      std::filesystem::path(homesArg).lexically_proximate(root).generic_string();
  const std::vector<Finding> findings = checkHomes(root, rules, homesFile);
  for (const Finding& f : findings) std::cout << f.text() << "\n";
  if (!findings.empty()) {
    std::cout << "home check: " << findings.size() << " findings\n";
    return 1;
  }
  std::cout << "home check: " << rules.size() << " rules, every one holds\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace castaway::layercheck;
  if (argc == 4 && std::string(argv[1]) == "--homes") return checkHomesOf(argv[2], argv[3]);
  if (argc != 4) {
    std::cerr << "usage: castaway-layercheck ROOT TARGETS_FILE LAYERS_FILE\n"
                 "       castaway-layercheck --homes ROOT HOMES_FILE\n";
    return 2;
  }
  std::ifstream targetsIn(argv[2]);
  std::ifstream layersIn(argv[3]);
  if (!targetsIn || !layersIn) {
    std::cerr << "castaway-layercheck: cannot read " << (targetsIn ? argv[3] : argv[2]) << "\n";
    return 2;
  }
  const std::vector<Target> targets = readTargets(targetsIn);
  const Layers layers = readLayers(layersIn);
  const std::filesystem::path root(argv[1]);
  const std::string layersFile =
      std::filesystem::path(argv[3]).lexically_proximate(root).generic_string();
  const std::vector<Finding> findings = check(root, targets, layers, layersFile);
  for (const Finding& f : findings) std::cout << f.text() << "\n";
  if (!findings.empty()) {
    std::cout << "layer check: " << findings.size() << " wrong-way includes or dependencies\n";
    return 1;
  }
  std::cout << "layer check: " << targets.size() << " folders, every include points down\n";
  return 0;
}
