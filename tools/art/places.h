// Where the game draws each panel, and every place on it that the game clicks or writes on,
// in screen pixels as the screens use them. The generator draws each button, arrow, row,
// slot and area exactly over its rectangle (converted to the panel's own pixels), and the
// artwork test checks every generated panel against this same table.
#pragma once

namespace places {

// How a place looks. Bordered kinds have their rectangle's outermost pixels in the border
// colours of the palette (edgelit/edgedark, or rowedge for rows and slots of a list).
enum class Kind {
  Button,  // a push button with its label
  Up,      // small arrow buttons
  Down,
  Left,
  Right,
  Track,  // the groove a slider runs in
  Area,   // a framed area the game draws into (the figure, a grid window)
  Row,    // a line of a list (the game writes or draws into it)
  Slot,   // an item cell of a grid
  Dark,   // the game writes white text here: the ground must be dark
  Light,  // the game writes black text here: the ground must be light
  Clear,  // transparent: the map view shows through
};

constexpr bool bordered(Kind k) { return k != Kind::Dark && k != Kind::Light && k != Kind::Clear; }
constexpr bool quietborder(Kind k) { return k == Kind::Row || k == Kind::Slot; }

struct Panel {
  const char* file;
  int x, y;  // where the game draws it
  int w, h;  // its size
};

struct Place {
  const char* file;
  Kind kind;
  int x0, y0, x1, y1;  // screen pixels, inclusive
  const char* label;   // buttons: the text on them; others: what the place is
};

constexpr Panel panels[] = {
    {"MButtons1.bmp", 424, 244, 178, 246},
    {"MButtons2.bmp", 424, 244, 178, 246},
    {"Options.bmp", 300, 200, 290, 122},
    {"Chara.bmp", 312, 134, 400, 412},
    {"noyes.bmp", 487, 404, 155, 33},
    {"Sleepmenu.bmp", 400, 150, 350, 225},
    {"Pausemenu.bmp", 2, 9, 356, 750},
    {"barter.bmp", 300, 100, 430, 312},
    {"Chest.bmp", 164, 4, 256, 289},
    {"Craft.bmp", 300, 200, 330, 350},
    {"journal.bmp", 200, 75, 640, 600},
    {"saveg.bmp", 312, 134, 708, 196},
    {"pword.bmp", 312, 134, 400, 100},
    {"levelup.bmp", 300, 300, 300, 40},
    {"Backdrop.bmp", 0, 0, 1024, 768},
    {"Menu.bmp", 0, 0, 1024, 768},
    {"message.bmp", 272, 309, 480, 150},
};

using K = Kind;

// Ranges the screens test as a < x <= b are written here as the pixels a + 1 .. b.
constexpr Place table[] = {
    // Main menu buttons.
    {"MButtons1.bmp", K::Button, 455, 255, 571, 291, "New Game"},
    {"MButtons1.bmp", K::Button, 455, 300, 571, 338, "Load Game"},
    {"MButtons1.bmp", K::Button, 455, 347, 571, 383, "Options"},
    {"MButtons1.bmp", K::Button, 455, 394, 571, 430, "Quit"},
    // In-game menu buttons.
    {"MButtons2.bmp", K::Button, 455, 255, 571, 291, "Save Game"},
    {"MButtons2.bmp", K::Button, 455, 300, 571, 338, "Load Game"},
    {"MButtons2.bmp", K::Button, 455, 347, 571, 383, "Options"},
    {"MButtons2.bmp", K::Button, 455, 394, 571, 429, "Back to Game"},
    {"MButtons2.bmp", K::Button, 455, 443, 571, 479, "Leave Game"},
    // Options: the arrows (up raises the number shown) and the values they change.
    {"Options.bmp", K::Up, 451, 226, 457, 232, "faster"},
    {"Options.bmp", K::Down, 459, 226, 464, 232, "slower"},
    {"Options.bmp", K::Up, 404, 241, 410, 247, "effects louder"},
    {"Options.bmp", K::Down, 414, 241, 421, 247, "effects softer"},
    {"Options.bmp", K::Up, 414, 256, 420, 262, "music louder"},
    {"Options.bmp", K::Down, 422, 256, 431, 262, "music softer"},
    {"Options.bmp", K::Up, 388, 286, 394, 292, "harder"},
    {"Options.bmp", K::Down, 394, 286, 405, 292, "easier"},
    {"Options.bmp", K::Dark, 422, 227, 445, 234, "game speed"},
    {"Options.bmp", K::Dark, 378, 243, 401, 250, "effects volume"},
    {"Options.bmp", K::Dark, 388, 257, 411, 264, "music volume"},
    {"Options.bmp", K::Dark, 376, 272, 391, 279, "colour depth"},
    {"Options.bmp", K::Dark, 361, 288, 376, 295, "difficulty"},
    {"Options.bmp", K::Dark, 361, 304, 512, 311, "Press ESC when done"},
    // Character creation: the texts, the race rows, the eleven class lines. A class line is
    // written at y = 404 + 12k and clicked at 404 + 12k < y < 416 + 12k, x 323..691; its row
    // holds both, wide enough for the longest line (x 322..697), and shares its top and
    // bottom border with the rows beside it.
    {"Chara.bmp", K::Dark, 487, 160, 694, 167, "name"},
    {"Chara.bmp", K::Dark, 487, 184, 702, 191, "prompt"},
    {"Chara.bmp", K::Button, 488, 195, 691, 218, "Human"},
    {"Chara.bmp", K::Button, 488, 225, 691, 248, "Elf"},
    {"Chara.bmp", K::Button, 488, 255, 691, 278, "Orc"},
    {"Chara.bmp", K::Button, 488, 285, 691, 308, "Dwarf"},
    {"Chara.bmp", K::Button, 488, 315, 691, 338, "Gnome-Elf"},
    {"Chara.bmp", K::Row, 318, 403, 705, 415, "class 0"},
    {"Chara.bmp", K::Row, 318, 415, 705, 427, "class 1"},
    {"Chara.bmp", K::Row, 318, 427, 705, 439, "class 2"},
    {"Chara.bmp", K::Row, 318, 439, 705, 451, "class 3"},
    {"Chara.bmp", K::Row, 318, 451, 705, 463, "class 4"},
    {"Chara.bmp", K::Row, 318, 463, 705, 475, "class 5"},
    {"Chara.bmp", K::Row, 318, 475, 705, 487, "class 6"},
    {"Chara.bmp", K::Row, 318, 487, 705, 499, "class 7"},
    {"Chara.bmp", K::Row, 318, 499, 705, 511, "class 8"},
    {"Chara.bmp", K::Row, 318, 511, 705, 523, "class 9"},
    {"Chara.bmp", K::Row, 318, 523, 705, 535, "class 10"},
    {"Chara.bmp", K::Dark, 322, 404, 697, 535, "class lines"},
    // The answer to "Are you sure?".
    {"noyes.bmp", K::Button, 490, 407, 561, 433, "No"},
    {"noyes.bmp", K::Button, 565, 407, 638, 433, "Yes"},
    // Sleep: the slider's track, the two buttons, the hours.
    {"Sleepmenu.bmp", K::Track, 411, 261, 729, 279, "hours slider"},
    {"Sleepmenu.bmp", K::Button, 591, 341, 649, 359, "Sleep"},
    {"Sleepmenu.bmp", K::Button, 657, 341, 715, 359, "Cancel"},
    {"Sleepmenu.bmp", K::Dark, 570, 300, 585, 307, "hours"},
    // Inventory: the figure, the grid's arrows and cells, the texts of both pages.
    {"Pausemenu.bmp", K::Area, 13, 20, 159, 266, "figure"},
    {"Pausemenu.bmp", K::Left, 173, 268, 183, 279, "grid left"},
    {"Pausemenu.bmp", K::Right, 339, 268, 349, 279, "grid right"},
    {"Pausemenu.bmp", K::Slot, 173, 20, 231, 78, "slot 0"},
    {"Pausemenu.bmp", K::Slot, 173, 82, 231, 140, "slot 1"},
    {"Pausemenu.bmp", K::Slot, 173, 144, 231, 202, "slot 2"},
    {"Pausemenu.bmp", K::Slot, 173, 206, 231, 264, "slot 3"},
    {"Pausemenu.bmp", K::Slot, 233, 20, 291, 78, "slot 4"},
    {"Pausemenu.bmp", K::Slot, 233, 82, 291, 140, "slot 5"},
    {"Pausemenu.bmp", K::Slot, 233, 144, 291, 202, "slot 6"},
    {"Pausemenu.bmp", K::Slot, 233, 206, 291, 264, "slot 7"},
    {"Pausemenu.bmp", K::Slot, 293, 20, 351, 78, "slot 8"},
    {"Pausemenu.bmp", K::Slot, 293, 82, 351, 140, "slot 9"},
    {"Pausemenu.bmp", K::Slot, 293, 144, 351, 202, "slot 10"},
    {"Pausemenu.bmp", K::Slot, 293, 206, 351, 264, "slot 11"},
    {"Pausemenu.bmp", K::Dark, 10, 254, 161, 261, "what a click on the figure does"},
    {"Pausemenu.bmp", K::Dark, 38, 271, 165, 278, "gold"},
    {"Pausemenu.bmp", K::Dark, 20, 282, 340, 325, "item lines"},
    {"Pausemenu.bmp", K::Light, 15, 355, 300, 758, "stats page"},
    // Barter: the two grid panels and their arrows, the offer lines.
    {"barter.bmp", K::Area, 305, 105, 483, 343, "your pack"},
    {"barter.bmp", K::Area, 486, 105, 664, 343, "the merchant's goods"},
    {"barter.bmp", K::Left, 305, 344, 316, 356, "your pack left"},
    {"barter.bmp", K::Right, 470, 344, 481, 356, "your pack right"},
    {"barter.bmp", K::Left, 486, 344, 497, 356, "goods left"},
    {"barter.bmp", K::Right, 651, 344, 662, 356, "goods right"},
    {"barter.bmp", K::Dark, 320, 385, 711, 402, "offer"},
    // Chest and loot: the grid's arrows and cells, the item's name.
    {"Chest.bmp", K::Left, 166, 264, 174, 273, "left"},
    {"Chest.bmp", K::Right, 332, 263, 341, 273, "right"},
    {"Chest.bmp", K::Slot, 173, 11, 231, 69, "slot 0"},
    {"Chest.bmp", K::Slot, 173, 73, 231, 131, "slot 1"},
    {"Chest.bmp", K::Slot, 173, 135, 231, 193, "slot 2"},
    {"Chest.bmp", K::Slot, 173, 197, 231, 255, "slot 3"},
    {"Chest.bmp", K::Slot, 233, 11, 291, 69, "slot 4"},
    {"Chest.bmp", K::Slot, 233, 73, 291, 131, "slot 5"},
    {"Chest.bmp", K::Slot, 233, 135, 291, 193, "slot 6"},
    {"Chest.bmp", K::Slot, 233, 197, 291, 255, "slot 7"},
    {"Chest.bmp", K::Slot, 293, 11, 351, 69, "slot 8"},
    {"Chest.bmp", K::Slot, 293, 73, 351, 131, "slot 9"},
    {"Chest.bmp", K::Slot, 293, 135, 351, 193, "slot 10"},
    {"Chest.bmp", K::Slot, 293, 197, 351, 255, "slot 11"},
    {"Chest.bmp", K::Dark, 182, 276, 413, 283, "item name"},
    // Forge: the four list rows, the arrows, the forge button, the price line.
    {"Craft.bmp", K::Row, 311, 211, 549, 269, "entry 0"},
    {"Craft.bmp", K::Row, 311, 271, 549, 329, "entry 1"},
    {"Craft.bmp", K::Row, 311, 331, 549, 389, "entry 2"},
    {"Craft.bmp", K::Row, 311, 391, 549, 449, "entry 3"},
    {"Craft.bmp", K::Up, 559, 211, 566, 218, "list up"},
    {"Craft.bmp", K::Down, 559, 441, 566, 448, "list down"},
    {"Craft.bmp", K::Button, 521, 521, 569, 539, "Forge"},
    {"Craft.bmp", K::Dark, 310, 450, 621, 467, "price"},
    // Journal: close and the two page turns; the four entries' pages.
    {"journal.bmp", K::Button, 535, 641, 579, 659, "Close"},
    {"journal.bmp", K::Button, 756, 636, 799, 649, "Next"},
    {"journal.bmp", K::Button, 236, 636, 314, 649, "Back"},
    {"journal.bmp", K::Light, 235, 120, 455, 300, "entry 1"},
    {"journal.bmp", K::Light, 235, 405, 455, 600, "entry 2"},
    {"journal.bmp", K::Light, 525, 120, 745, 300, "entry 3"},
    {"journal.bmp", K::Light, 525, 405, 745, 600, "entry 4"},
    // Save and load: "Save" and the slot; the ten slots in the order of the number keys, a
    // row each, written at y = 191 + 12k in columns (name, level, class, place, date) that
    // share one dark area across the rows' borders; what Escape does.
    {"saveg.bmp", K::Dark, 318, 160, 365, 167, "Save and the slot"},
    {"saveg.bmp", K::Row, 316, 190, 1015, 202, "slot 1"},
    {"saveg.bmp", K::Row, 316, 202, 1015, 214, "slot 2"},
    {"saveg.bmp", K::Row, 316, 214, 1015, 226, "slot 3"},
    {"saveg.bmp", K::Row, 316, 226, 1015, 238, "slot 4"},
    {"saveg.bmp", K::Row, 316, 238, 1015, 250, "slot 5"},
    {"saveg.bmp", K::Row, 316, 250, 1015, 262, "slot 6"},
    {"saveg.bmp", K::Row, 316, 262, 1015, 274, "slot 7"},
    {"saveg.bmp", K::Row, 316, 274, 1015, 286, "slot 8"},
    {"saveg.bmp", K::Row, 316, 286, 1015, 298, "slot 9"},
    {"saveg.bmp", K::Row, 316, 298, 1015, 310, "slot 0"},
    {"saveg.bmp", K::Dark, 338, 191, 1009, 309, "slot lines"},
    {"saveg.bmp", K::Dark, 338, 316, 545, 323, "what Escape does"},
    // Password, level-up: the game's lines on them.
    {"pword.bmp", K::Dark, 332, 164, 539, 171, "typed word"},
    {"levelup.bmp", K::Dark, 340, 305, 587, 312, "new level"},
    {"levelup.bmp", K::Dark, 340, 325, 523, 332, "Press enter to continue"},
    // The frame over the map view: the view itself, and where the frame loop, the
    // conversation and the item screens write over it.
    {"Backdrop.bmp", K::Clear, 360, 50, 999, 609, "map view"},
    {"Backdrop.bmp", K::Dark, 360, 745, 660, 757, "status line"},
    {"Backdrop.bmp", K::Dark, 799, 745, 1000, 757, "status line, right"},
    {"Backdrop.bmp", K::Dark, 360, 734, 440, 741, "clock"},
    {"Backdrop.bmp", K::Dark, 900, 5, 999, 19, "health bar"},
    {"Backdrop.bmp", K::Dark, 900, 25, 999, 39, "mana bar"},
    {"Backdrop.bmp", K::Dark, 358, 620, 1000, 757, "conversation lines"},
    {"Backdrop.bmp", K::Dark, 45, 70, 212, 729, "topics"},
    {"Backdrop.bmp", K::Dark, 170, 300, 305, 307, "Your pack is full"},
    {"Backdrop.bmp", K::Light, 15, 759, 300, 762, "last stats line"},
    // The main menu's banner and credit lines.
    {"Menu.bmp", K::Dark, 10, 750, 400, 757, "banner"},
    {"Menu.bmp", K::Dark, 800, 750, 1000, 757, "credit"},
    // The message box: up to five lines of the message, each centred, and how to go on.
    {"message.bmp", K::Dark, 296, 333, 727, 392, "message lines"},
    {"message.bmp", K::Dark, 384, 424, 639, 431, "Press Enter or click to continue"},
};

}  // namespace places
