// Every place of the game's screens, in screen pixels: where each panel is drawn, and every
// button, arrow, row, slot, area and line on it that the game clicks, draws or writes at.
// The one table of them: the screens draw and hit-test with it, the art generator draws each
// button, arrow, row, slot and area exactly over its rectangle (converted to the panel's own
// pixels), the artwork test checks every generated panel against it, and the tests click at
// a place's centre by its name.
//
// A place is a rectangle of whole pixels, both corners included, so a hit test is
// `holds(x, y)` whatever edges the screen meant: a screen that takes a < x <= b has the
// pixels a + 1 .. b here, one that takes a < x < b the pixels a + 1 .. b - 1.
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
  Spot,   // the game's alone: where it clicks or puts a picture of its own that the artwork
          // does not show as such (a grid's cells under the grid picture, where a figure goes)
};

constexpr bool bordered(Kind k) {
  return k != Kind::Dark && k != Kind::Light && k != Kind::Clear && k != Kind::Spot;
}
constexpr bool quietborder(Kind k) { return k == Kind::Row || k == Kind::Slot; }

// The panels, by name.
enum PanelId : int {
    mainmenu_panel, ingame_panel, options_panel, chara_panel, noyes_panel, sleep_panel,
    inventory_panel, barter_panel, chest_panel, forge_panel, journal_panel, save_panel,
    password_panel, levelup_panel, backdrop_panel, menu_panel, message_panel,
  PANELS
};

// The places, by name: the screen, then what the place is.
enum Id : int {
    mainmenu_newgame, mainmenu_load, mainmenu_options, mainmenu_quit, ingame_save, ingame_load,
    ingame_options, ingame_back, ingame_leave, options_faster, options_slower, options_louder,
    options_softer, options_musiclouder, options_musicsofter, options_harder, options_easier,
    options_speed, options_volume, options_music, options_depth, options_difficulty, options_done,
    chara_name, chara_prompt, chara_human, chara_elf, chara_orc, chara_dwarf, chara_gnomeelf,
    chara_class0, chara_class1, chara_class2, chara_class3, chara_class4, chara_class5,
    chara_class6, chara_class7, chara_class8, chara_class9, chara_class10, chara_classlines,
    chara_pick0, chara_pick1, chara_pick2, chara_pick3, chara_pick4, chara_pick5, chara_pick6,
    chara_pick7, chara_pick8, chara_pick9, chara_pick10, chara_figure, noyes_no, noyes_yes,
    sleep_track, sleep_sleep, sleep_cancel, sleep_hours, sleep_slider, inventory_figure,
    inventory_left, inventory_right, inventory_slot0, inventory_slot1, inventory_slot2,
    inventory_slot3, inventory_slot4, inventory_slot5, inventory_slot6, inventory_slot7,
    inventory_slot8, inventory_slot9, inventory_slot10, inventory_slot11, inventory_figuretells,
    inventory_gold, inventory_itemlines, inventory_statspage, inventory_picture, inventory_grid,
    inventory_spelllist, inventory_spell0, inventory_spell1, barter_pack, barter_goods,
    barter_packleft, barter_packright, barter_goodsleft, barter_goodsright, barter_offer,
    barter_packgrid, barter_goodsgrid, barter_packslot0, barter_packslot1, barter_packslot2,
    barter_packslot3, barter_packslot4, barter_packslot5, barter_packslot6, barter_packslot7,
    barter_packslot8, barter_packslot9, barter_packslot10, barter_packslot11, barter_goodsslot0,
    barter_goodsslot1, barter_goodsslot2, barter_goodsslot3, barter_goodsslot4, barter_goodsslot5,
    barter_goodsslot6, barter_goodsslot7, barter_goodsslot8, barter_goodsslot9, barter_goodsslot10,
    barter_goodsslot11, chest_left, chest_right, chest_slot0, chest_slot1, chest_slot2, chest_slot3,
    chest_slot4, chest_slot5, chest_slot6, chest_slot7, chest_slot8, chest_slot9, chest_slot10,
    chest_slot11, chest_itemname, chest_grid, forge_entry0, forge_entry1, forge_entry2,
    forge_entry3, forge_up, forge_down, forge_button, forge_price, forge_list, journal_close,
    journal_next, journal_back, journal_entry1, journal_entry2, journal_entry3, journal_entry4,
    save_title, save_row0, save_row1, save_row2, save_row3, save_row4, save_row5, save_row6,
    save_row7, save_row8, save_row9, save_lines, save_escape, save_namecol, save_levelcol,
    save_classcol, save_placecol, save_datecol, password_typed, levelup_level, levelup_enter, view,
    status_line, status_right, status_clock, health_bar, mana_bar, conversation_lines,
    conversation_topics, packfull, stats_lastline, status_text, screen_message, conversation_panel,
    conversation_greeting, conversation_typed, conversation_answer, conversation_cleared,
    conversation_continue,
    death_lines, loading_picture, menu_banner, menu_credit, splash_logo, splash_banner,
    message_lines, message_hint,
  PLACES
};

struct Panel {
  PanelId id;
  const char* file;
  int x, y;  // where the game draws it
  int w, h;  // its size
};

struct Place {
  Id id;
  const char* file;  // the panel it lies on
  Kind kind;
  int x0, y0, x1, y1;  // screen pixels, inclusive
  const char* label;   // buttons: the text on them; others: what the place is

  constexpr bool holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
  constexpr int w() const { return x1 - x0 + 1; }
  constexpr int h() const { return y1 - y0 + 1; }
  // The pixel in the middle (left and up of it for an even size): where a test clicks.
  constexpr int cx() const { return (x0 + x1) / 2; }
  constexpr int cy() const { return (y0 + y1) / 2; }
};

constexpr Panel panels[] = {
    {mainmenu_panel, "MButtons1.bmp", 424, 244, 178, 246},
    {ingame_panel, "MButtons2.bmp", 424, 244, 178, 246},
    {options_panel, "Options.bmp", 300, 200, 290, 122},
    {chara_panel, "Chara.bmp", 312, 134, 400, 412},
    {noyes_panel, "noyes.bmp", 487, 404, 155, 33},
    {sleep_panel, "Sleepmenu.bmp", 400, 150, 350, 225},
    {inventory_panel, "Pausemenu.bmp", 2, 9, 356, 750},
    {barter_panel, "barter.bmp", 300, 100, 430, 312},
    {chest_panel, "Chest.bmp", 164, 4, 256, 289},
    {forge_panel, "Craft.bmp", 300, 200, 330, 350},
    {journal_panel, "journal.bmp", 200, 75, 640, 600},
    {save_panel, "saveg.bmp", 312, 134, 708, 196},
    {password_panel, "pword.bmp", 312, 134, 400, 100},
    {levelup_panel, "levelup.bmp", 300, 300, 300, 40},
    {backdrop_panel, "Backdrop.bmp", 0, 0, 1024, 768},
    {menu_panel, "Menu.bmp", 0, 0, 1024, 768},
    {message_panel, "message.bmp", 272, 309, 480, 150},
};

using K = Kind;

constexpr Place table[] = {
    // Main menu buttons.
    {mainmenu_newgame, "MButtons1.bmp", K::Button, 455, 255, 571, 291, "New Game"},
    {mainmenu_load, "MButtons1.bmp", K::Button, 455, 300, 571, 338, "Load Game"},
    {mainmenu_options, "MButtons1.bmp", K::Button, 455, 347, 571, 383, "Options"},
    {mainmenu_quit, "MButtons1.bmp", K::Button, 455, 394, 571, 430, "Quit"},
    // In-game menu buttons.
    {ingame_save, "MButtons2.bmp", K::Button, 455, 255, 571, 291, "Save Game"},
    {ingame_load, "MButtons2.bmp", K::Button, 455, 300, 571, 338, "Load Game"},
    {ingame_options, "MButtons2.bmp", K::Button, 455, 347, 571, 383, "Options"},
    {ingame_back, "MButtons2.bmp", K::Button, 455, 394, 571, 429, "Back to Game"},
    {ingame_leave, "MButtons2.bmp", K::Button, 455, 443, 571, 479, "Leave Game"},
    // Options: the arrows (up raises the number shown) and the values they change.
    {options_faster, "Options.bmp", K::Up, 451, 226, 457, 232, "faster"},
    {options_slower, "Options.bmp", K::Down, 459, 226, 464, 232, "slower"},
    {options_louder, "Options.bmp", K::Up, 404, 241, 410, 247, "effects louder"},
    {options_softer, "Options.bmp", K::Down, 414, 241, 421, 247, "effects softer"},
    {options_musiclouder, "Options.bmp", K::Up, 414, 256, 420, 262, "music louder"},
    {options_musicsofter, "Options.bmp", K::Down, 422, 256, 431, 262, "music softer"},
    {options_harder, "Options.bmp", K::Up, 388, 286, 394, 292, "harder"},
    {options_easier, "Options.bmp", K::Down, 394, 286, 405, 292, "easier"},
    {options_speed, "Options.bmp", K::Dark, 422, 227, 445, 234, "game speed"},
    {options_volume, "Options.bmp", K::Dark, 378, 243, 401, 250, "effects volume"},
    {options_music, "Options.bmp", K::Dark, 388, 257, 411, 264, "music volume"},
    {options_depth, "Options.bmp", K::Dark, 376, 272, 391, 279, "colour depth"},
    {options_difficulty, "Options.bmp", K::Dark, 361, 288, 376, 295, "difficulty"},
    {options_done, "Options.bmp", K::Dark, 361, 304, 512, 311, "Press ESC when done"},
    // Character creation: the texts, the race rows, the eleven class lines. A class line is
    // written at y = 404 + 12k and clicked at 404 + 12k < y < 416 + 12k, x 323..691; its row
    // holds both, wide enough for the longest line (x 322..697), and shares its top and
    // bottom border with the rows beside it.
    {chara_name, "Chara.bmp", K::Dark, 487, 160, 694, 167, "name"},
    {chara_prompt, "Chara.bmp", K::Dark, 487, 184, 702, 191, "prompt"},
    {chara_human, "Chara.bmp", K::Button, 488, 195, 691, 218, "Human"},
    {chara_elf, "Chara.bmp", K::Button, 488, 225, 691, 248, "Elf"},
    {chara_orc, "Chara.bmp", K::Button, 488, 255, 691, 278, "Orc"},
    {chara_dwarf, "Chara.bmp", K::Button, 488, 285, 691, 308, "Dwarf"},
    {chara_gnomeelf, "Chara.bmp", K::Button, 488, 315, 691, 338, "Gnome-Elf"},
    {chara_class0, "Chara.bmp", K::Row, 318, 403, 705, 415, "class 0"},
    {chara_class1, "Chara.bmp", K::Row, 318, 415, 705, 427, "class 1"},
    {chara_class2, "Chara.bmp", K::Row, 318, 427, 705, 439, "class 2"},
    {chara_class3, "Chara.bmp", K::Row, 318, 439, 705, 451, "class 3"},
    {chara_class4, "Chara.bmp", K::Row, 318, 451, 705, 463, "class 4"},
    {chara_class5, "Chara.bmp", K::Row, 318, 463, 705, 475, "class 5"},
    {chara_class6, "Chara.bmp", K::Row, 318, 475, 705, 487, "class 6"},
    {chara_class7, "Chara.bmp", K::Row, 318, 487, 705, 499, "class 7"},
    {chara_class8, "Chara.bmp", K::Row, 318, 499, 705, 511, "class 8"},
    {chara_class9, "Chara.bmp", K::Row, 318, 511, 705, 523, "class 9"},
    {chara_class10, "Chara.bmp", K::Row, 318, 523, 705, 535, "class 10"},
    {chara_classlines, "Chara.bmp", K::Dark, 322, 404, 697, 535, "class lines"},
    // Where a click chooses class k (its row's middle, clear of the lines' borders), and
    // where the figure of the race on show goes onto the panel.
    {chara_pick0, "Chara.bmp", K::Spot, 323, 405, 691, 415, "class 0 click"},
    {chara_pick1, "Chara.bmp", K::Spot, 323, 417, 691, 427, "class 1 click"},
    {chara_pick2, "Chara.bmp", K::Spot, 323, 429, 691, 439, "class 2 click"},
    {chara_pick3, "Chara.bmp", K::Spot, 323, 441, 691, 451, "class 3 click"},
    {chara_pick4, "Chara.bmp", K::Spot, 323, 453, 691, 463, "class 4 click"},
    {chara_pick5, "Chara.bmp", K::Spot, 323, 465, 691, 475, "class 5 click"},
    {chara_pick6, "Chara.bmp", K::Spot, 323, 477, 691, 487, "class 6 click"},
    {chara_pick7, "Chara.bmp", K::Spot, 323, 489, 691, 499, "class 7 click"},
    {chara_pick8, "Chara.bmp", K::Spot, 323, 501, 691, 511, "class 8 click"},
    {chara_pick9, "Chara.bmp", K::Spot, 323, 513, 691, 523, "class 9 click"},
    {chara_pick10, "Chara.bmp", K::Spot, 323, 525, 691, 535, "class 10 click"},
    {chara_figure, "Chara.bmp", K::Spot, 322, 144, 469, 391, "figure"},
    // The answer to "Are you sure?".
    {noyes_no, "noyes.bmp", K::Button, 490, 407, 561, 433, "No"},
    {noyes_yes, "noyes.bmp", K::Button, 565, 407, 638, 433, "Yes"},
    // Sleep: the slider's track, the two buttons, the hours.
    {sleep_track, "Sleepmenu.bmp", K::Track, 411, 261, 729, 279, "hours slider"},
    {sleep_sleep, "Sleepmenu.bmp", K::Button, 591, 341, 649, 359, "Sleep"},
    {sleep_cancel, "Sleepmenu.bmp", K::Button, 657, 341, 715, 359, "Cancel"},
    {sleep_hours, "Sleepmenu.bmp", K::Dark, 570, 300, 585, 307, "hours"},
    // The slider's picture where it stands for no hours (it moves with the click's x).
    {sleep_slider, "Sleepmenu.bmp", K::Spot, 410, 260, 419, 279, "slider at no hours"},
    // Inventory: the figure, the grid's arrows and cells, the texts of both pages.
    {inventory_figure, "Pausemenu.bmp", K::Area, 13, 20, 159, 266, "figure"},
    {inventory_left, "Pausemenu.bmp", K::Left, 173, 268, 183, 279, "grid left"},
    {inventory_right, "Pausemenu.bmp", K::Right, 339, 268, 349, 279, "grid right"},
    {inventory_slot0, "Pausemenu.bmp", K::Slot, 173, 20, 231, 78, "slot 0"},
    {inventory_slot1, "Pausemenu.bmp", K::Slot, 173, 82, 231, 140, "slot 1"},
    {inventory_slot2, "Pausemenu.bmp", K::Slot, 173, 144, 231, 202, "slot 2"},
    {inventory_slot3, "Pausemenu.bmp", K::Slot, 173, 206, 231, 264, "slot 3"},
    {inventory_slot4, "Pausemenu.bmp", K::Slot, 233, 20, 291, 78, "slot 4"},
    {inventory_slot5, "Pausemenu.bmp", K::Slot, 233, 82, 291, 140, "slot 5"},
    {inventory_slot6, "Pausemenu.bmp", K::Slot, 233, 144, 291, 202, "slot 6"},
    {inventory_slot7, "Pausemenu.bmp", K::Slot, 233, 206, 291, 264, "slot 7"},
    {inventory_slot8, "Pausemenu.bmp", K::Slot, 293, 20, 351, 78, "slot 8"},
    {inventory_slot9, "Pausemenu.bmp", K::Slot, 293, 82, 351, 140, "slot 9"},
    {inventory_slot10, "Pausemenu.bmp", K::Slot, 293, 144, 351, 202, "slot 10"},
    {inventory_slot11, "Pausemenu.bmp", K::Slot, 293, 206, 351, 264, "slot 11"},
    {inventory_figuretells, "Pausemenu.bmp", K::Dark, 10, 254, 161, 261, "what a click on the figure does"},
    {inventory_gold, "Pausemenu.bmp", K::Dark, 38, 271, 165, 278, "gold"},
    {inventory_itemlines, "Pausemenu.bmp", K::Dark, 20, 282, 340, 325, "item lines"},
    {inventory_statspage, "Pausemenu.bmp", K::Light, 15, 355, 300, 758, "stats page"},
    // Where the figure's and the grid's pictures go (a pixel above and left of the places
    // clicked), the spell list's heading and its first two spells (the rest follow at the
    // same pitch).
    {inventory_picture, "Pausemenu.bmp", K::Spot, 12, 19, 159, 266, "the figure's picture"},
    {inventory_grid, "Pausemenu.bmp", K::Spot, 172, 19, 351, 266, "the grid's window"},
    {inventory_spelllist, "Pausemenu.bmp", K::Spot, 20, 355, 344, 364, "the spell list's heading"},
    {inventory_spell0, "Pausemenu.bmp", K::Spot, 21, 366, 344, 374, "spell 0"},
    {inventory_spell1, "Pausemenu.bmp", K::Spot, 21, 376, 344, 384, "spell 1"},
    // Barter: the two grid panels and their arrows, the offer lines.
    {barter_pack, "barter.bmp", K::Area, 305, 105, 483, 343, "your pack"},
    {barter_goods, "barter.bmp", K::Area, 486, 105, 664, 343, "the merchant's goods"},
    {barter_packleft, "barter.bmp", K::Left, 305, 344, 316, 356, "your pack left"},
    {barter_packright, "barter.bmp", K::Right, 470, 344, 481, 356, "your pack right"},
    {barter_goodsleft, "barter.bmp", K::Left, 486, 344, 497, 356, "goods left"},
    {barter_goodsright, "barter.bmp", K::Right, 651, 344, 662, 356, "goods right"},
    {barter_offer, "barter.bmp", K::Dark, 320, 385, 711, 402, "offer"},
    // The grid pictures' windows and the cells a click offers: column k / 4 and row k % 4 of
    // the window, each column reaching to the next one's left edge, the rows 61 pixels high
    // with a pixel between them.
    {barter_packgrid, "barter.bmp", K::Spot, 304, 104, 483, 343, "your pack's grid"},
    {barter_goodsgrid, "barter.bmp", K::Spot, 485, 104, 664, 343, "the goods' grid"},
    {barter_packslot0, "barter.bmp", K::Spot, 305, 105, 364, 165, "pack cell 0"},
    {barter_packslot1, "barter.bmp", K::Spot, 305, 167, 364, 227, "pack cell 1"},
    {barter_packslot2, "barter.bmp", K::Spot, 305, 229, 364, 289, "pack cell 2"},
    {barter_packslot3, "barter.bmp", K::Spot, 305, 291, 364, 343, "pack cell 3"},
    {barter_packslot4, "barter.bmp", K::Spot, 365, 105, 424, 165, "pack cell 4"},
    {barter_packslot5, "barter.bmp", K::Spot, 365, 167, 424, 227, "pack cell 5"},
    {barter_packslot6, "barter.bmp", K::Spot, 365, 229, 424, 289, "pack cell 6"},
    {barter_packslot7, "barter.bmp", K::Spot, 365, 291, 424, 343, "pack cell 7"},
    {barter_packslot8, "barter.bmp", K::Spot, 425, 105, 483, 165, "pack cell 8"},
    {barter_packslot9, "barter.bmp", K::Spot, 425, 167, 483, 227, "pack cell 9"},
    {barter_packslot10, "barter.bmp", K::Spot, 425, 229, 483, 289, "pack cell 10"},
    {barter_packslot11, "barter.bmp", K::Spot, 425, 291, 483, 343, "pack cell 11"},
    {barter_goodsslot0, "barter.bmp", K::Spot, 486, 105, 545, 165, "goods cell 0"},
    {barter_goodsslot1, "barter.bmp", K::Spot, 486, 167, 545, 227, "goods cell 1"},
    {barter_goodsslot2, "barter.bmp", K::Spot, 486, 229, 545, 289, "goods cell 2"},
    {barter_goodsslot3, "barter.bmp", K::Spot, 486, 291, 545, 343, "goods cell 3"},
    {barter_goodsslot4, "barter.bmp", K::Spot, 546, 105, 605, 165, "goods cell 4"},
    {barter_goodsslot5, "barter.bmp", K::Spot, 546, 167, 605, 227, "goods cell 5"},
    {barter_goodsslot6, "barter.bmp", K::Spot, 546, 229, 605, 289, "goods cell 6"},
    {barter_goodsslot7, "barter.bmp", K::Spot, 546, 291, 605, 343, "goods cell 7"},
    {barter_goodsslot8, "barter.bmp", K::Spot, 606, 105, 664, 165, "goods cell 8"},
    {barter_goodsslot9, "barter.bmp", K::Spot, 606, 167, 664, 227, "goods cell 9"},
    {barter_goodsslot10, "barter.bmp", K::Spot, 606, 229, 664, 289, "goods cell 10"},
    {barter_goodsslot11, "barter.bmp", K::Spot, 606, 291, 664, 343, "goods cell 11"},
    // Chest and loot: the grid's arrows and cells, the item's name.
    {chest_left, "Chest.bmp", K::Left, 166, 264, 174, 273, "left"},
    {chest_right, "Chest.bmp", K::Right, 332, 263, 341, 273, "right"},
    {chest_slot0, "Chest.bmp", K::Slot, 173, 11, 231, 69, "slot 0"},
    {chest_slot1, "Chest.bmp", K::Slot, 173, 73, 231, 131, "slot 1"},
    {chest_slot2, "Chest.bmp", K::Slot, 173, 135, 231, 193, "slot 2"},
    {chest_slot3, "Chest.bmp", K::Slot, 173, 197, 231, 255, "slot 3"},
    {chest_slot4, "Chest.bmp", K::Slot, 233, 11, 291, 69, "slot 4"},
    {chest_slot5, "Chest.bmp", K::Slot, 233, 73, 291, 131, "slot 5"},
    {chest_slot6, "Chest.bmp", K::Slot, 233, 135, 291, 193, "slot 6"},
    {chest_slot7, "Chest.bmp", K::Slot, 233, 197, 291, 255, "slot 7"},
    {chest_slot8, "Chest.bmp", K::Slot, 293, 11, 351, 69, "slot 8"},
    {chest_slot9, "Chest.bmp", K::Slot, 293, 73, 351, 131, "slot 9"},
    {chest_slot10, "Chest.bmp", K::Slot, 293, 135, 351, 193, "slot 10"},
    {chest_slot11, "Chest.bmp", K::Slot, 293, 197, 351, 255, "slot 11"},
    {chest_itemname, "Chest.bmp", K::Dark, 182, 276, 413, 283, "item name"},
    // Where the grid's picture goes, its first three columns (the container's further columns
    // follow at the slots' pitch).
    {chest_grid, "Chest.bmp", K::Spot, 170, 10, 349, 257, "the grid"},
    // Forge: the four list rows, the arrows, the forge button, the price line.
    {forge_entry0, "Craft.bmp", K::Row, 311, 211, 549, 269, "entry 0"},
    {forge_entry1, "Craft.bmp", K::Row, 311, 271, 549, 329, "entry 1"},
    {forge_entry2, "Craft.bmp", K::Row, 311, 331, 549, 389, "entry 2"},
    {forge_entry3, "Craft.bmp", K::Row, 311, 391, 549, 449, "entry 3"},
    {forge_up, "Craft.bmp", K::Up, 559, 211, 566, 218, "list up"},
    {forge_down, "Craft.bmp", K::Down, 559, 441, 566, 448, "list down"},
    {forge_button, "Craft.bmp", K::Button, 521, 521, 569, 539, "Forge"},
    {forge_price, "Craft.bmp", K::Dark, 310, 450, 621, 467, "price"},
    // The window of the list picture (drawn into the panel).
    {forge_list, "Craft.bmp", K::Spot, 310, 210, 549, 449, "the list's window"},
    // Journal: close and the two page turns; the four entries' pages.
    {journal_close, "journal.bmp", K::Button, 535, 641, 579, 659, "Close"},
    {journal_next, "journal.bmp", K::Button, 756, 636, 799, 649, "Next"},
    {journal_back, "journal.bmp", K::Button, 236, 636, 314, 649, "Back"},
    {journal_entry1, "journal.bmp", K::Light, 235, 120, 455, 300, "entry 1"},
    {journal_entry2, "journal.bmp", K::Light, 235, 405, 455, 600, "entry 2"},
    {journal_entry3, "journal.bmp", K::Light, 525, 120, 745, 300, "entry 3"},
    {journal_entry4, "journal.bmp", K::Light, 525, 405, 745, 600, "entry 4"},
    // Save and load: "Save" and the slot; the ten slots in the order of the number keys, a
    // row each, written at y = 191 + 12k in columns (name, level, class, place, date) that
    // share one dark area across the rows' borders; what Escape does.
    {save_title, "saveg.bmp", K::Dark, 318, 160, 365, 167, "Save and the slot"},
    {save_row0, "saveg.bmp", K::Row, 316, 190, 1015, 202, "slot 1"},
    {save_row1, "saveg.bmp", K::Row, 316, 202, 1015, 214, "slot 2"},
    {save_row2, "saveg.bmp", K::Row, 316, 214, 1015, 226, "slot 3"},
    {save_row3, "saveg.bmp", K::Row, 316, 226, 1015, 238, "slot 4"},
    {save_row4, "saveg.bmp", K::Row, 316, 238, 1015, 250, "slot 5"},
    {save_row5, "saveg.bmp", K::Row, 316, 250, 1015, 262, "slot 6"},
    {save_row6, "saveg.bmp", K::Row, 316, 262, 1015, 274, "slot 7"},
    {save_row7, "saveg.bmp", K::Row, 316, 274, 1015, 286, "slot 8"},
    {save_row8, "saveg.bmp", K::Row, 316, 286, 1015, 298, "slot 9"},
    {save_row9, "saveg.bmp", K::Row, 316, 298, 1015, 310, "slot 0"},
    {save_lines, "saveg.bmp", K::Dark, 338, 191, 1009, 309, "slot lines"},
    {save_escape, "saveg.bmp", K::Dark, 338, 316, 545, 323, "what Escape does"},
    // The columns of the slot lines: the name, the level (right-aligned), the class, the
    // place and the date.
    {save_namecol, "saveg.bmp", K::Spot, 338, 191, 545, 309, "name"},
    {save_levelcol, "saveg.bmp", K::Spot, 552, 191, 599, 309, "level"},
    {save_classcol, "saveg.bmp", K::Spot, 616, 191, 703, 309, "class"},
    {save_placecol, "saveg.bmp", K::Spot, 712, 191, 871, 309, "place"},
    {save_datecol, "saveg.bmp", K::Spot, 882, 191, 1009, 309, "date"},
    // Password, level-up: the game's lines on them.
    {password_typed, "pword.bmp", K::Dark, 332, 164, 539, 171, "typed word"},
    {levelup_level, "levelup.bmp", K::Dark, 340, 305, 587, 312, "new level"},
    {levelup_enter, "levelup.bmp", K::Dark, 340, 325, 523, 332, "Press enter to continue"},
    // The frame over the map view: the view itself, and where the frame loop, the
    // conversation and the item screens write over it.
    {view, "Backdrop.bmp", K::Clear, 360, 50, 999, 609, "map view"},
    {status_line, "Backdrop.bmp", K::Dark, 360, 745, 660, 757, "status line"},
    {status_right, "Backdrop.bmp", K::Dark, 799, 745, 1000, 757, "status line, right"},
    {status_clock, "Backdrop.bmp", K::Dark, 360, 734, 440, 741, "clock"},
    {health_bar, "Backdrop.bmp", K::Dark, 900, 5, 999, 19, "health bar"},
    {mana_bar, "Backdrop.bmp", K::Dark, 900, 25, 999, 39, "mana bar"},
    {conversation_lines, "Backdrop.bmp", K::Dark, 358, 620, 1000, 757, "conversation lines"},
    {conversation_topics, "Backdrop.bmp", K::Dark, 45, 70, 212, 729, "topics"},
    {packfull, "Backdrop.bmp", K::Dark, 170, 300, 305, 307, "Your pack is full"},
    {stats_lastline, "Backdrop.bmp", K::Light, 15, 759, 300, 762, "last stats line"},
    // Where play writes its lines and the conversation its rows, the topic panel it clears, the
    // screen message over the view, the words on the player's death and the loading picture.
    {status_text, "Backdrop.bmp", K::Spot, 360, 746, 660, 753, "the status line's text"},
    {screen_message, "Backdrop.bmp", K::Spot, 500, 480, 999, 487, "the screen message"},
    {conversation_panel, "Backdrop.bmp", K::Spot, 43, 65, 213, 730, "the topic panel, cleared"},
    {conversation_greeting, "Backdrop.bmp", K::Spot, 360, 620, 1000, 629, "the greeting"},
    {conversation_typed, "Backdrop.bmp", K::Spot, 360, 630, 1000, 639, "the typed line"},
    {conversation_answer, "Backdrop.bmp", K::Spot, 360, 640, 1000, 758, "the answer"},
    {conversation_cleared, "Backdrop.bmp", K::Spot, 358, 628, 1000, 758, "what an answer clears, from under the greeting"},
    // A topic script's "Click to continue", at the line under the answer and never above this.
    {conversation_continue, "Backdrop.bmp", K::Spot, 360, 670, 495, 677, "Click to continue"},
    {death_lines, "Backdrop.bmp", K::Spot, 400, 380, 999, 397, "the words on the player's death"},
    {loading_picture, "Backdrop.bmp", K::Spot, 105, 80, 918, 687, "the loading picture"},
    // The main menu's banner and credit lines.
    {menu_banner, "Menu.bmp", K::Dark, 10, 750, 400, 757, "banner"},
    {menu_credit, "Menu.bmp", K::Dark, 800, 750, 1000, 757, "credit"},
    // The splash: the maker's logo and the banner line under it (on black, before the menu).
    {splash_logo, "Menu.bmp", K::Spot, 192, 282, 831, 481, "the maker's logo"},
    {splash_banner, "Menu.bmp", K::Spot, 150, 500, 949, 507, "the banner under the logo"},
    // The message box: up to five lines of the message, each centred, and how to go on.
    {message_lines, "message.bmp", K::Dark, 296, 333, 727, 392, "message lines"},
    {message_hint, "message.bmp", K::Dark, 384, 424, 639, 431, "Press Enter or click to continue"},
};


// The place or the panel of a name; the k-th of a run of places named first, first + 1, ...
constexpr const Place& at(Id id) { return table[id]; }
constexpr const Place& at(Id first, int k) { return table[first + k]; }
constexpr const Panel& panel(PanelId id) { return panels[id]; }

// Each row sits at the index its name gives, so a name always finds its own row.
constexpr bool inorder() {
  for (int k = 0; k < PLACES; ++k)
    if (table[k].id != k) return false;
  for (int k = 0; k < PANELS; ++k)
    if (panels[k].id != k) return false;
  return true;
}
static_assert(sizeof table / sizeof table[0] == PLACES,
              "a place without a name, or a name without a place");
static_assert(sizeof panels / sizeof panels[0] == PANELS,
              "a panel without a name, or a name without a panel");
static_assert(inorder(), "a row of the places table is out of its name's order");

// A line of text written under another: the font's 8 pixels and 2 between.
constexpr int LINEPITCH = 10;

// The map view: where the frame over it leaves the cell's picture in sight.
constexpr int VIEWX = table[view].x0, VIEWY = table[view].y0;
constexpr int VIEWW = table[view].x1 - VIEWX + 1, VIEWH = table[view].y1 - VIEWY + 1;

}  // namespace places
