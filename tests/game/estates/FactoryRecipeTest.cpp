// A factory whose scene data does not check out says what and where, once, and stays idle:
// no facility reported, no item moved, none made.
#include "FactoryWorld.h"
#include "engine/core/Log.h"
#include "game/estates/Warehouse.h"
#include "tests/support/CaseName.h"

namespace {

// Declared ahead because RecipeError names the fixture in a function pointer, while the fixture
// needs the complete RecipeError as its parameter.
class FactoryRecipes;

// One way to break a working recipe, with the text the factory must log for it.
struct RecipeError {
  const char* name;
  // A plain function pointer is enough, as the lambdas in the table capture nothing and get the
  // fixture as an argument.
  void (*spoil)(FactoryRecipes& w);
  const char* error;  // after "Factory JuiceFactory: "
};

// Starts each case from a sound recipe, two apples for one juice, so that the fault put in by
// `spoil` is the only one. The accessors are public because the lambdas in the table are not
// members and can reach the fixture no other way.
class FactoryRecipes : public FactoryWorld, public ::testing::WithParamInterface<RecipeError> {
 public:
  FactoryRecipes() {
    JuiceFactory(2, 1, 4, 4, 4);
    // Gives the shelf stock to start with, so that the empty shelf expected below shows that a bad
    // recipe holds back even this item.
    shelf->initialAmount = 1;
  }
  Factory& Plant() { return *factory; }
  Supplier& Hopper() { return *hopper; }
  Stockroom& Shelf() { return *shelf; }
  // Builds a new facility on each call. It is of a type that fits neither place in a recipe,
  // hopper or shelf.
  Warehouse& Stall() { return MakeEstate<Warehouse>("Stall", 4); }
  Supplier& SmallHopper() { return MakeEstate<Supplier>("SmallHopper", 2); }
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const RecipeError& c, std::ostream* os) {
  *os << c.name;
}

TEST_P(FactoryRecipes, AreLoggedOnceAndTheFactoryStaysIdle) {
  const RecipeError c = GetParam();
  // Has to come before the first step, since it is in that step that the factory checks its
  // recipe.
  c.spoil(*this);
  // Opened before the step so that it catches what the check logs.
  engine::LogCapture log;
  world.Step();
  // A sound factory gets through two cycles in this time, so an idle one shows clearly, and a
  // message repeated on later steps would be counted.
  world.StepSeconds(5);
  // The whole line is compared, from the factory's name to the closing words, so a second fault
  // reported between them would break the match.
  const std::string line =
      std::string("Factory JuiceFactory: ") + c.error + "; the factory stays idle";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, line)) << line;
  EXPECT_EQ(log.Count(line), 1u);
  EXPECT_EQ(Kinds(*hopper), "....") << "the hopper was never given its kind";
  EXPECT_EQ(Kinds(*shelf), "....");
  // Null means the registry has no entry, so workers and customers are not sent to a facility
  // whose factory cannot run.
  EXPECT_EQ(registry->InfoOf(*hopper), nullptr);
  EXPECT_EQ(registry->InfoOf(*shelf), nullptr);
  // Looks beyond the two stacks, so an item made but left elsewhere would be found too.
  EXPECT_TRUE(AllItems().empty()) << "no item was made";
  EXPECT_FALSE(Working());
}

// Each row breaks one thing and keeps the rest sound. The rows cover a missing or wrong facility,
// quantities below 1, quantities above the slot count, and negative times. Messages give the
// field's path with its index, and the object's name with its type where the type is wrong, so a
// scene can be mended from the log alone.
INSTANTIATE_TEST_SUITE_P(
    Errors, FactoryRecipes,
    ::testing::Values(
        RecipeError{"no raw materials", [](FactoryRecipes& w) { w.Plant().rawMaterials.clear(); },
                    "rawMaterials is empty"},
        RecipeError{"a missing hopper",
                    [](FactoryRecipes& w) { w.Plant().rawMaterials[0].estate.reset(); },
                    "rawMaterials[0].estate is missing"},
        RecipeError{"a stall for a hopper",
                    [](FactoryRecipes& w) { w.Plant().rawMaterials[0].estate = &w.Stall(); },
                    "rawMaterials[0].estate is Stall (a Warehouse), not a Supplier"},
        RecipeError{"the shelf for a hopper",
                    [](FactoryRecipes& w) { w.Plant().rawMaterials[0].estate = &w.Shelf(); },
                    "rawMaterials[0].estate is JuiceShelf (a Stockroom), not a Supplier"},
        RecipeError{"no raw quantity",
                    [](FactoryRecipes& w) { w.Plant().rawMaterials[0].quantity = 0; },
                    "rawMaterials[0].quantity is 0 (at least 1 is needed)"},
        RecipeError{"a negative raw quantity",
                    [](FactoryRecipes& w) { w.Plant().rawMaterials[0].quantity = -2; },
                    "rawMaterials[0].quantity is -2 (at least 1 is needed)"},
        RecipeError{"more raw goods than the hopper holds",
                    [](FactoryRecipes& w) { w.Plant().rawMaterials[0].quantity = 5; },
                    "rawMaterials[0].quantity is 5 but its hopper AppleHopper has 4 slots, so no "
                    "cycle can ever start"},
        RecipeError{"a second material with a small hopper",
                    [](FactoryRecipes& w) {
                      // The first material stays sound, so the message must carry index 1. Three
                      // jams pass the minimum of 1 but can never lie in two slots together.
                      w.Plant().rawMaterials.push_back(
                          FactoryMaterial{ItemType::Apple_Jam, 3, &w.SmallHopper()});
                    },
                    "rawMaterials[1].quantity is 3 but its hopper SmallHopper has 2 slots, so no "
                    "cycle can ever start"},
        RecipeError{"one hopper for two materials",
                    [](FactoryRecipes& w) {
                      // One jam would fit the hopper's four slots, which leaves the sharing as the
                      // only fault.
                      w.Plant().rawMaterials.push_back(
                          FactoryMaterial{ItemType::Apple_Jam, 1, &w.Hopper()});
                    },
                    "rawMaterials[1].estate is the hopper of rawMaterials[0] too"},
        RecipeError{"a missing shelf",
                    [](FactoryRecipes& w) { w.Plant().manufacturedStock.estate.reset(); },
                    "manufacturedStock.estate is missing"},
        RecipeError{"a hopper for the shelf",
                    [](FactoryRecipes& w) { w.Plant().manufacturedStock.estate = &w.Hopper(); },
                    "manufacturedStock.estate is AppleHopper (a Supplier), not a Stockroom"},
        RecipeError{"a stall for the shelf",
                    [](FactoryRecipes& w) { w.Plant().manufacturedStock.estate = &w.Stall(); },
                    "manufacturedStock.estate is Stall (a Warehouse), not a Stockroom"},
        RecipeError{"no product quantity",
                    [](FactoryRecipes& w) { w.Plant().manufacturedStock.quantity = 0; },
                    "manufacturedStock.quantity is 0 (at least 1 is needed)"},
        RecipeError{"a negative product quantity",
                    [](FactoryRecipes& w) { w.Plant().manufacturedStock.quantity = -1; },
                    "manufacturedStock.quantity is -1 (at least 1 is needed)"},
        RecipeError{"a bigger batch than the shelf holds",
                    [](FactoryRecipes& w) { w.Plant().manufacturedStock.quantity = 6; },
                    "manufacturedStock.quantity is 6 but its shelf JuiceShelf has 4 slots, so no "
                    "cycle can ever start"},
        RecipeError{"a negative delay", [](FactoryRecipes& w) { w.Plant().productionDelay = -1; },
                    "productionDelay is -1 (it cannot be negative)"},
        RecipeError{"a negative work time",
                    [](FactoryRecipes& w) { w.Plant().productionDuration = -0.5f; },
                    "productionDuration is -0.5 (it cannot be negative)"},
        RecipeError{"a negative flight time",
                    [](FactoryRecipes& w) { w.Plant().releaseDuration = -2; },
                    "releaseDuration is -2 (it cannot be negative)"}),
    engine::testing::NameField{});

// The check must not stop at the first fault: a missing shelf, for one, must not hide the bad
// quantity of the same product.
TEST_F(FactoryWorld, EveryFaultOfARecipeIsLoggedAtOnce) {
  // The first two arguments are the raw and the product quantity, both below the minimum of 1
  // here.
  JuiceFactory(0, 0, 4, 4, 4);
  factory->manufacturedStock.estate.reset();
  engine::LogCapture log;
  world.Step();
  // Only the start of each message is compared, so this test does not depend on how the faults are
  // joined or on what follows them.
  EXPECT_TRUE(log.Contains("rawMaterials[0].quantity is 0"));
  EXPECT_TRUE(log.Contains("manufacturedStock.quantity is 0"));
  EXPECT_TRUE(log.Contains("manufacturedStock.estate is missing"));
}

// The animator and the two positions only serve the display, so their absence is a warning, while
// a fault in the recipe is an error that stops the factory.
TEST_F(FactoryWorld, WithoutItsLooksAFactoryWarnsAndStillWorks) {
  JuiceFactory(2, 1, 4, 4, 4);
  factory->anim.reset();
  factory->incomingPosition.reset();
  factory->outgoinPosition.reset();
  engine::LogCapture log;
  world.Step();
  world.StepSeconds(5);  // two cycles
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Factory JuiceFactory: no anim, so \"isWorking\" is shown nowhere"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Factory JuiceFactory: no incomingPosition"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Factory JuiceFactory: no outgoinPosition"));
  // Two cycles use 2 x 2 = 4 apples and make 2 juices, which leaves the hopper empty.
  EXPECT_EQ(Kinds(*shelf), "JJ..");
  EXPECT_EQ(Kinds(*hopper), "....");
}

}  // namespace
