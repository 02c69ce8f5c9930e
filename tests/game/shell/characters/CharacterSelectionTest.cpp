// Character selection: browsing without wrap-around, purchases paid in a package currency with
// their events in order, unlocks in the store, the menu's button and model, the player's model
// swap, and bad stored data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "game/economy/currency/CurrencyManager.h"
#include "game/shell/characters/CharacterSelectionMenu.h"
#include "game/shell/characters/CharacterWearer.h"

namespace TorvaskAssets::CharacterSelectionSystem {
namespace {

using CurrencySystem::CurrencyManager;
using CurrencySystem::GameCurrency;

// Three characters: "farmer" (free), "baker" (100 gems), "knight" (300 gems); a gem wallet
// with `gems`, a menu with a name label, a button and a model parent, and a figure to dress.
struct SelectionWorld {
  // Builds in dependency order: store and balance, model templates, wallet, then manager and menu.
  // The wallet and selection objects are inactive while their components are filled in, so
  // activation finds the currency list, the characters and the listeners already in place. `list`
  // is taken by value because the loop below writes template pointers into it.
  explicit SelectionWorld(int gems, std::vector<Character> list = DefaultList()) {
    world.Emplace<engine::Prefs>(engine::PrefsSettings{.inMemory = true});
    // The key joins "Currency_" to the currency key "gem", which is how the wallet gets its
    // balance: with 150 stored, buying the baker leaves 50.
    world.Get<engine::Prefs>()->SetInt("Currency_gem", gems);
    engine::SceneObject& templates = world.CreateObject("Templates");
    // The originals hang under their own inactive parent, apart from the stage, so ShownModel and
    // the child counts see only copies.
    templates.SetActive(false);
    for (Character& c : list) {
      // A copy is recognised by its template's name, so the baker's shows up as "bakerModel".
      c.modelTemplate = &world.CreateObject(c.key + "Model", &templates.transform());
    }
    engine::SceneObject& wallet = world.CreateObject("Wallet");
    wallet.SetActive(false);
    currencies = &wallet.AddComponent<CurrencyManager>();
    GameCurrency gem;
    gem.currency.key = "gem";
    currencies->gameCurrencies.push_back(gem);
    wallet.SetActive(true);

    engine::SceneObject& selection = world.CreateObject("Selection");
    selection.SetActive(false);
    manager = &selection.AddComponent<CharacterSelectionManager>();
    // `list` is spent after this move, so the template pointers have to be set before it.
    manager->characters = std::move(list);
    menu = &world.CreateObject("Menu").AddComponent<CharacterSelectionMenu>();
    menu->manager = manager;
    menu->nameText = &world.CreateObject("Name").AddComponent<engine::Text>();
    engine::SceneObject& buttonObject = world.CreateObject("Button");
    menu->button = &buttonObject.AddComponent<engine::Button>();
    menu->buttonImage = &buttonObject.AddComponent<engine::Image>();
    menu->buttonText = &world.CreateObject("ButtonText").AddComponent<engine::Text>();
    menu->characterParent = &world.CreateObject("Stage").transform();
    menu->unlockedText = "Select";
    menu->pricePreText = "Buy ";
    menu->pricePostText = " gems";
    menu->selectSprite = "select";
    menu->buySprite = "buy";
    menu->selectedSprite = "selected";
    // This listener is the menu's only route to a refresh in these tests. An operation that
    // changes the store without raising OnCharacterUpdate therefore leaves the old label and model
    // in place. The event is recorded before the menu redraws.
    manager->OnCharacterUpdate.AddListener([this] {
      events.push_back("update");
      menu->DisplayCharacter();
    });
    manager->OnCharacterSelected.AddListener([this] { events.push_back("selected"); });
    manager->OnPurchaseSuccess.AddListener([this] { events.push_back("success"); });
    manager->OnPurchaseFailed.AddListener([this] { events.push_back("failed"); });
    selection.SetActive(true);
  }

  // Static so that tests which build their own bare manager can use the same three characters. The
  // model templates are not set here; the constructor fills them in.
  static std::vector<Character> DefaultList() {
    auto make = [](const char* key, bool free, int price) {
      Character c;
      c.name = std::string("The ") + key;
      c.key = key;
      c.initiallyAvailable = free;
      c.price = price;
      // Has to match the key of the wallet's currency, or the price could not be paid from it.
      c.currencyKey = "gem";
      c.unlockedSprite = std::string(key) + "Picture";
      c.lockedSprite = "locked";
      return c;
    };
    return {make("farmer", true, 0), make("baker", false, 100), make("knight", false, 300)};
  }
  engine::Prefs& prefs() { return *world.Get<engine::Prefs>(); }
  // Takes the last child because a replaced copy stays on the stage until the end of the frame,
  // with the newer one after it. An empty stage gives an empty name.
  std::string ShownModel() const {
    engine::Transform& stage = *menu->characterParent;
    return stage.ChildCount() ? stage.Child(stage.ChildCount() - 1)->gameObject().name() : "";
  }

  engine::World world{5};
  CurrencyManager* currencies = nullptr;
  CharacterSelectionManager* manager = nullptr;
  CharacterSelectionMenu* menu = nullptr;
  std::vector<std::string> events;
};

TEST(CharacterSelectionTest, NoCharacterIsCurrentBeforeTheFirstUpdate) {
  SelectionWorld game(0);
  // The index already points at the farmer, yet the current character stays null until an update
  // such as Display sets it.
  EXPECT_EQ(game.manager->currentCharacter(), nullptr);
  game.manager->Display();
  ASSERT_NE(game.manager->currentCharacter(), nullptr);
  EXPECT_EQ(game.manager->currentCharacter()->key, "farmer");
}

TEST(CharacterSelectionTest, BrowsingStopsAtBothEndsWithoutAnEvent) {
  SelectionWorld game(0);
  game.manager->PreviousCharacter();
  EXPECT_TRUE(game.events.empty());
  game.manager->NextCharacter();
  game.manager->NextCharacter();
  // The two moves from index 0 to 2 raised their own updates; clearing them makes the empty list
  // below speak for the third call alone.
  game.events.clear();
  game.manager->NextCharacter();
  EXPECT_EQ(game.manager->currentCharacterIndex, 2);
  EXPECT_TRUE(game.events.empty());
}

TEST(CharacterSelectionTest, APaidPurchaseStoresTheUnlockAndUpdatesBeforeSuccess) {
  SelectionWorld game(150);
  game.manager->NextCharacter();
  EXPECT_EQ(game.menu->buttonText->text, "Buy 100 gems");
  EXPECT_EQ(game.menu->buttonImage->sprite, "buy");
  game.events.clear();
  // A click on a locked character only buys it. No "selected" event follows, so wearing it takes a
  // second click.
  game.menu->SelectClick();
  // The order matters to listeners: by the time "success" arrives, the menu already shows the
  // character as unlocked.
  EXPECT_EQ(game.events, (std::vector<std::string>{"update", "success"}));
  EXPECT_EQ(game.prefs().GetInt("Character_baker", 0), 1);
  EXPECT_EQ(game.currencies->GetCurrencyAmount("gem"), 50);
  EXPECT_EQ(game.menu->buttonText->text, "Select");
  EXPECT_EQ(game.menu->buttonImage->sprite, "select");
}

TEST(CharacterSelectionTest, AnUnpaidPurchaseFailsAndUnlocksNothing) {
  // One gem below the knight's price of 300, the closest balance that must still fail.
  SelectionWorld game(299);
  game.manager->NextCharacter();
  game.manager->NextCharacter();
  game.events.clear();
  game.menu->SelectClick();
  EXPECT_EQ(game.events, std::vector<std::string>{"failed"});
  // Checks for the key itself, since a stored 0 would also read as locked: a failed purchase
  // writes nothing.
  EXPECT_FALSE(game.prefs().HasKey("Character_knight"));
  EXPECT_EQ(game.currencies->GetCurrencyAmount("gem"), 299);
}

TEST(CharacterSelectionTest, AnInitiallyAvailableCharacterCannotBeLockedByTheStore) {
  SelectionWorld game(0);
  const Character& farmer = game.manager->characters[0];
  // Works through a const reference because the unlock is kept in the store and not in the
  // Character. Whatever this call leaves there, the farmer's initiallyAvailable flag outranks it.
  farmer.SetAvailable(game.world, false);
  EXPECT_TRUE(farmer.Available(game.world));
}

TEST(CharacterSelectionTest, SelectingDisablesTheButtonUntilTheSceneEnablesIt) {
  SelectionWorld game(0);
  game.manager->Display();
  game.menu->SelectClick();
  EXPECT_EQ(game.events.back(), "selected");
  EXPECT_FALSE(game.menu->button->interactable);
  EXPECT_EQ(game.menu->buttonImage->sprite, "selected");
  game.manager->NextCharacter();
  EXPECT_FALSE(game.menu->button->interactable) << "browsing does not enable it";
}

TEST(CharacterSelectionTest, UnlockAllStoresEveryKeyWithoutRefreshingTheMenu) {
  SelectionWorld game(0);
  game.manager->NextCharacter();
  game.events.clear();
  game.manager->UnlockAllCharacters();
  EXPECT_TRUE(game.events.empty());
  EXPECT_EQ(game.prefs().GetInt("Character_baker", 0), 1);
  EXPECT_EQ(game.prefs().GetInt("Character_knight", 0), 1);
  EXPECT_EQ(game.menu->buttonText->text, "Buy 100 gems") << "the label is not refreshed";
}

TEST(CharacterSelectionTest, TheMenuShowsOneModelCopyOfTheCurrentCharacter) {
  SelectionWorld game(0);
  game.manager->Display();
  game.manager->NextCharacter();
  game.world.Step();  // the replaced copy goes at the end of the frame
  EXPECT_EQ(game.menu->characterParent->ChildCount(), 1);
  EXPECT_EQ(game.ShownModel(), "bakerModel");
}

TEST(CharacterSelectionTest, TheSpriteDisplayShowsTheLockedOrUnlockedPicture) {
  SelectionWorld game(500);
  // Set before the first update reaches the menu, so no model copy exists yet and the child count
  // of 0 at the end shows that sprite mode makes none.
  game.menu->displayType = DisplayType::Sprite;
  game.menu->displayImage = &game.world.CreateObject("Picture").AddComponent<engine::Image>();
  game.manager->NextCharacter();
  EXPECT_EQ(game.menu->displayImage->sprite, "locked");
  // Buys the baker for 100 of the 500 gems; the update event raised by the purchase is what swaps
  // the locked picture for the real one.
  game.menu->SelectClick();
  EXPECT_EQ(game.menu->displayImage->sprite, "bakerPicture");
  EXPECT_EQ(game.menu->characterParent->ChildCount(), 0);
}

TEST(CharacterSelectionTest, DraggingTurnsTheCopyAboutTheMenusUpAxis) {
  SelectionWorld game(0);
  game.manager->Display();
  game.menu->rotationSpeed = 30;
  game.menu->TurnModel(6, 0.5f);  // 6 px × 30 × 0.5 s = 90 degrees
  // The quarter turn leaves forward along +x. The sign of x pins the direction of the turn as well
  // as its size, and the tolerance absorbs rounding in the rotation.
  const glm::vec3 forward = game.menu->currentCharacter->transform().forward();
  EXPECT_NEAR(forward.x, 1, 1e-4);
  EXPECT_NEAR(forward.z, 0, 1e-4);
}

TEST(CharacterSelectionTest, TheWearerSwapsTheFigureForTheSelectedModel) {
  SelectionWorld game(500);
  engine::SceneObject& figure = game.world.CreateObject("Gfx");
  // Stands for the model the figure has before anything is worn. The final count of one child
  // means that this body and the farmer's copy have both been removed.
  game.world.CreateObject("Body", &figure.transform());
  auto& wearer = game.world.CreateObject("Wearer").AddComponent<CharacterWearer>();
  wearer.manager = game.manager;
  wearer.gfx = &figure.transform();
  // Tied to selection and not to purchase, so the first click below buys the baker without
  // changing the figure.
  game.manager->OnCharacterSelected.AddListener([&] { wearer.WearSelected(); });
  game.world.Step();  // Start wears the first character
  game.manager->NextCharacter();
  game.menu->SelectClick();  // buys
  game.menu->SelectClick();  // selects
  game.world.Step();
  ASSERT_EQ(figure.transform().ChildCount(), 1);
  EXPECT_EQ(figure.transform().Child(0)->gameObject().name(), "bakerModel");
}

TEST(CharacterSelectionTest, AnEmptyListWarnsAndEveryOperationIsHarmless) {
  // Has to exist before SelectionWorld, whose constructor activates the manager, so that a warning
  // logged that early is caught too.
  engine::LogCapture log;
  SelectionWorld game(0, {});
  game.manager->Display();
  game.manager->NextCharacter();
  game.manager->PreviousCharacter();
  game.manager->SelectCharacter();
  game.manager->PurchaseCharacter();
  game.manager->UnlockCharacter();
  game.menu->SelectClick();
  EXPECT_EQ(game.manager->currentCharacter(), nullptr);
  EXPECT_EQ(game.manager->GetCharacterName(), "");
  // Not even "failed" is raised by the purchase attempt, so listeners hear nothing from an empty
  // list.
  EXPECT_TRUE(game.events.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the character list is empty"));
}

struct StoredCase {
  const char* name;
  engine::PrefsValue stored;
  bool available;
  int after;  // the int stored afterwards, -1 when it is not an int
};

// gtest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const StoredCase& c, std::ostream* os) {
  *os << c.name;
}

class StoredUnlock : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredUnlock, IsReadSafelyAndKeptWhenItMeansUnlocked) {
  const StoredCase& c = GetParam();
  engine::World world{1};
  world.Emplace<engine::Prefs>(engine::PrefsSettings{.inMemory = true});
  engine::Prefs& prefs = *world.Get<engine::Prefs>();
  // get_if gives null for a type the variant does not hold, so each case writes the key at most
  // once, as an int or as text.
  if (const int* i = std::get_if<int>(&c.stored)) prefs.SetInt("Character_baker", *i);
  if (const auto* t = std::get_if<std::string>(&c.stored)) prefs.SetString("Character_baker", *t);
  engine::SceneObject& object = world.CreateObject("Selection");
  object.SetActive(false);
  auto& manager = object.AddComponent<CharacterSelectionManager>();
  manager.characters = SelectionWorld::DefaultList();
  object.SetActive(true);
  EXPECT_EQ(manager.characters[1].Available(world), c.available);
  // Any non-zero int means unlocked and is normalised: 7 and -3 both read 1 afterwards. For the
  // text case GetInt falls back to the -1 given here, which shows that the text was not replaced
  // by a number.
  EXPECT_EQ(world.Get<engine::Prefs>()->GetInt("Character_baker", -1), c.after);
}

// The case names become part of the test names, so gtest needs them unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredUnlock,
    ::testing::Values(StoredCase{"One", 1, true, 1}, StoredCase{"Zero", 0, false, 0},
                      StoredCase{"SevenIsRewrittenAsOne", 7, true, 1},
                      StoredCase{"NegativeIsRewrittenAsOne", -3, true, 1},
                      StoredCase{"TextReadsLocked", std::string("yes"), false, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterSelectionTest, IndicesOutsideTheListAreHeldInside) {
  engine::World world{1};
  world.Emplace<engine::Prefs>(engine::PrefsSettings{.inMemory = true});
  engine::SceneObject& object = world.CreateObject("Selection");
  object.SetActive(false);
  auto& manager = object.AddComponent<CharacterSelectionManager>();
  manager.characters = SelectionWorld::DefaultList();
  // Both bad indices are set while the object is inactive, and activation moves each to the
  // nearest end: 9 becomes 2, the last of three, and -2 becomes 0.
  manager.currentCharacterIndex = 9;
  manager.selectedCharacterIndex = -2;
  object.SetActive(true);
  EXPECT_EQ(manager.currentCharacterIndex, 2);
  EXPECT_EQ(manager.selectedCharacterIndex, 0);
}

}  // namespace
}  // namespace TorvaskAssets::CharacterSelectionSystem
