// The world in the Tiled editor: the project loads with its object types, the tilesets say
// what each tile means, and maps edited and saved by Tiled compile to the bytes meant. Tiled
// itself runs here (without a display, on a script of its own); skipped where it is not
// installed. And the default world's Tiled files are the ones the toolkit writes.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "support/fixture.h"
#include "toolkit/toolkit.h"

using namespace worldkit;

namespace {

namespace fs = std::filesystem;

bool havetiled() { return std::system("command -v tiled >/dev/null 2>&1") == 0; }

// The script Tiled runs on starting: for each map it opens, it writes to `report` what a
// world maker is shown (the objects' types and refs, a door, chest and person tile, the ref
// a new door object shows before it is set), adds a chest object with ref 7 on tile (1, 1)
// of cell 0's map, and saves the map as Tiled writes it. Then it quits.
std::string probescript(const std::string& report, std::size_t maps) {
  return "var left = " + std::to_string(maps) + ";\n"
         "function say(s) {\n"
         "  var f = new TextFile('" + report + "', TextFile.Append);\n"
         "  f.writeLine(s);\n"
         "  f.close();\n"
         "}\n"
         // An object's ref as the properties view shows it: its own, or else its type's.
         // (Tiled 1.11.0's resolvedProperties() gives only the type's, so its own is asked
         // first.)
         "function refof(o) {\n"
         "  var own = o.property('ref');\n"
         "  return own !== undefined ? own : o.resolvedProperties().ref;\n"
         "}\n"
         "tiled.assetOpened.connect(function(map) {\n"
         "  if (!map.isTileMap) return;\n"
         "  var file = map.fileName.replace(/.*\\//, '');\n"
         "  var refs = null;\n"
         "  for (var i = 0; i < map.layerCount; ++i)\n"
         "    if (map.layerAt(i).name == 'refs') refs = map.layerAt(i);\n"
         "  for (var k = 0; k < refs.objectCount; ++k) {\n"
         "    var o = refs.objectAt(k);\n"
         "    say(file + ': ' + o.name + ': ' + o.type + ' ' + refof(o));\n"
         "  }\n"
         "  var sheet = map.tilesets.filter(function(t) { return t.name == 'activators'; })[0];\n"
         "  [6, 10, 11].forEach(function(id) {\n"
         "    var t = sheet.tile(id);\n"
         "    say('activator ' + id + ': ' + t.type + ', ' + t.property('name'));\n"
         "  });\n"
         "  var fresh = new MapObject('new door');\n"
         "  fresh.type = 'door';\n"
         "  refs.addObject(fresh);\n"
         "  say('a new door object: ' + refof(fresh));\n"
         "  refs.removeObject(fresh);\n"
         "  if (file.indexOf('000-') == 0) {\n"
         "    var chest = new MapObject('chest 7');\n"
         "    chest.type = 'chest';\n"
         "    chest.x = 80; chest.y = 80; chest.width = 80; chest.height = 80;\n"
         "    refs.addObject(chest);\n"
         "    chest.setProperty('ref', 7);\n"
         "  }\n"
         "  tiled.activeAsset = map;\n"
         "  tiled.trigger('Save');\n"
         "  if (--left == 0) Qt.callLater(function() { say('done'); tiled.trigger('Quit'); });\n"
         "});\n";
}

class TiledProjectTest : public GameTest {};

TEST_F(TiledProjectTest, TheProjectLoadsAndMapsSavedInTiledCompileAsMeant) {
  if (!havetiled()) GTEST_SKIP() << "Tiled is not installed (the tiled package)";
  testsupport::TempDir dir;
  std::string src = dir.path() + "/src", home = dir.path() + "/home";
  fs::copy(toolkittest::contentdir(), src, fs::copy_options::recursive);
  std::string error;
  ASSERT_TRUE(writetiledfiles(src, ZEDOZA_RUNDIR, ZEDOZA_WORLDTOOL, &error)) << error;
  std::vector<std::string> maps;
  for (const auto& e : fs::directory_iterator(src + "/cells")) maps.push_back("cells/" + e.path().filename().string());
  std::sort(maps.begin(), maps.end());
  std::map<std::string, std::string> before;
  for (const std::string& m : maps) before[m] = testsupport::readfile(src + "/" + m);

  // Tiled starts as it left off: with the project open and every cell's map.
  std::string session = "{\"project\": \"world.tiled-project\", \"activeFile\": \"" + maps[0] + "\", \"openFiles\": [";
  for (std::size_t i = 0; i < maps.size(); ++i) session += (i ? ", \"" : "\"") + maps[i] + "\"";
  toolkittest::write(src + "/world.tiled-session", session + "]}\n");
  toolkittest::write(home + "/.config/mapeditor.org/tiled.conf",
                     "[Project]\nLastSession=" + src + "/world.tiled-session\n");
  std::string report = dir.path() + "/report.txt";
  toolkittest::write(home + "/.config/tiled/extensions/probe.js", probescript(report, maps.size()));
  fs::create_directories(home + "/run");
  fs::permissions(home + "/run", fs::perms::owner_all);
  testsupport::CommandRun tiled = testsupport::runcommand(
      "cd '" + src + "' && HOME='" + home + "' XDG_CONFIG_HOME='" + home + "/.config' XDG_DATA_HOME='" +
      home + "/.local/share' XDG_RUNTIME_DIR='" + home + "/run' QT_QPA_PLATFORM=offscreen timeout 60 tiled --new-instance");
  std::string said = testsupport::fileexists(report) ? testsupport::readfile(report) : "";
  ASSERT_NE(said.find("done\n"), std::string::npos) << "Tiled (status " << tiled.status << "):\n" << tiled.out << said;

  // The types of the objects, a tile of each kind that takes a reference, and the ref the
  // project's object types give an object until its own is set.
  for (const char* seen : {"000-your-house.json: NPC 0 Marta: person 0\n",
                           "001-brindle-square.json: door 2 to cell 0: door 2\n",
                           "001-brindle-square.json: chest 12: chest 12\n",
                           "activator 6: door, wooden door\n", "activator 10: chest, wooden chest\n",
                           "activator 11: person, person: townsfolk\n", "a new door object: -1\n"})
    EXPECT_NE(said.find(seen), std::string::npos) << seen << "\n" << said;

  // Every map is as Tiled writes it now, and the world compiles as the default world with
  // the one reference added.
  for (const std::string& m : maps) EXPECT_NE(testsupport::readfile(src + "/" + m), before[m]) << m;
  auto ours = toolkittest::compiled(toolkittest::contentdir());
  ours->cells[0].refMap[1 * ours->cells[0].width + 1] = 7;
  auto theirs = toolkittest::compiled(src);
  EXPECT_EQ(toolkittest::difference(*ours, *theirs), "");
}

// The project, its object types and the tilesets of the default world are what the toolkit
// writes for a source in content/ with the build in build/, so a change to the tiles' names
// or the project reaches the default world.
TEST(TiledFiles, TheDefaultWorldHasTheToolkitsOwn) {
  std::string content = toolkittest::contentdir();
  std::vector<OutFile> files;
  tiledfiles(content, content + "/../build/run", content + "/../build/tools/world/zedoza-world", &files);
  ASSERT_EQ(files.size(), 5u);
  for (const OutFile& f : files)
    EXPECT_EQ(testsupport::readfile(f.path), f.bytes)
        << f.path << " is not what the toolkit writes: from the top folder, with the build in build/, run\n"
        << "  build/tools/world/zedoza-world tiled content --sheets build/run";
}

// The project's commands run the zedoza-world that wrote it, as Tiled runs them: in the
// world's folder, %projectpath the folder, the output in Tiled's console. The program is
// named by its path from the world's folder, or by its name when the PATH finds it so.
TEST(TiledFiles, TheProjectsCommandsRunTheToolThatWroteIt) {
  testsupport::TempDir dir;
  std::string bin = dir.path() + "/bin";
  fs::create_directories(bin);
  fs::create_symlink(ZEDOZA_WORLDTOOL, bin + "/zedoza-world");
  struct Case {
    const char* world;
    std::string path;     // the PATH it is written and run with
    std::string program;  // the command written: its path when ""
  };
  for (const Case& c : {Case{"built", "/usr/bin:/bin", ""}, Case{"installed", bin + ":/usr/bin:/bin", "zedoza-world"}}) {
    SCOPED_TRACE(c.world);
    std::string world = dir.path() + "/" + c.world, env = "PATH='" + c.path + "' ";
    std::string self = c.program.empty() ? ZEDOZA_WORLDTOOL : "zedoza-world";
    ASSERT_EQ(testsupport::runcommand(env + "'" + self + "' new '" + world + "'").status, 0);
    nlohmann::json project = nlohmann::json::parse(testsupport::readfile(world + "/" + PROJECTFILE));
    ASSERT_EQ(project["commands"].size(), 2u);
    const nlohmann::json& check = project["commands"][0];
    EXPECT_EQ(check["name"], "Check the world");
    EXPECT_EQ(check["workingDirectory"], "%projectpath");
    std::string program = check["command"];
    if (c.program.empty()) {
      EXPECT_NE(program[0], '/') << program;
      EXPECT_TRUE(fs::equivalent(world + "/" + program, ZEDOZA_WORLDTOOL)) << program;
    } else {
      EXPECT_EQ(program, c.program);
    }
    std::string args = check["arguments"];
    args.replace(args.find("%projectpath"), 12, "\"" + world + "\"");
    testsupport::CommandRun r = testsupport::runcommand("cd '" + world + "' && " + env + "\"" + program + "\" " + args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "zedoza-world: " + world + ": no problems found\n");
  }
}

}  // namespace
