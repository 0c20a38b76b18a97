#pragma once
// The eighteen levels as the player and the scenes know them, written out by
// hand: the tests hold the game's level table and the scenes to these names,
// instead of using the table as its own answer.
#include <array>

struct LevelRow {
  int level;
  const char* menuHandler;  // the menu's level button handler
  const char* objectName;   // the object the drone must carry
  const char* setup;        // the set-up entry in the mission scene
};

inline constexpr std::array<LevelRow, 18> kLevelRows = {{
    {0, "BottelBtnWork", "Bottel", "/KitchenSetups/Kitchen0"},
    {1, "GlassButton", "Glass", "/KitchenSetups/Kitchen1"},
    {2, "KnifeButton", "ParentKnife", "/KitchenSetups/Kitchen2"},
    {3, "FruitButton", "ParentFruitBox", "/KitchenSetups/Kitchen3"},
    {4, "JuiceButton", "ParentJuice", "/KitchenSetups/Kitchen4"},
    {5, "PlateButton", "ParentPlate", "/KitchenSetups/Kitchen5"},
    {6, "BottleButtonLiving", "ParentBottelLive", "/RoomSetups/Room0"},
    {7, "CanButtonLiving", "ParentCan", "/RoomSetups/Room1"},
    {8, "CoffeeButtonLiving", "ParentMug", "/RoomSetups/Room2"},
    {9, "GlassButtonLiving", "ParentGlassLive", "/RoomSetups/Room3"},
    {10, "MagzineButtonLiving", "ParentMagzine", "/RoomSetups/Room4"},
    {11, "BookButtonLiving", "ParentBookLive", "/RoomSetups/Room5"},
    {12, "MouseButtonComputer", "Mouse", "/ComputerTableSetups/ComputerTable0"},
    {13, "TabButtonComputer", "ParentTab", "/ComputerTableSetups/ComputerTable1"},
    {14, "USBButtonComputer", "MountainDew", "/ComputerTableSetups/ComputerTable2"},
    {15, "MobileButtonComputer", "ParentMobile", "/ComputerTableSetups/ComputerTable3"},
    {16, "CoffeeButtonComputer", "ParentMugComputer", "/ComputerTableSetups/ComputerTable4"},
    {17, "BooksButtonComputer", "ParentBookComputer", "/ComputerTableSetups/ComputerTable5"},
}};
