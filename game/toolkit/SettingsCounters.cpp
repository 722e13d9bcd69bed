/*
 * Keeps integer counters by reading the stored value, adding 1 or -1 and writing the sum back.
 */
#include "game/toolkit/SettingsCounters.hpp"

#include "engine/platform/UserDefault.hpp"

namespace {

void addToItem(const std::string& key, int delta)
{
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // There is no lower bound: decrementing a missing key stores -1.
    store->setIntegerForKey(key, store->getIntegerForKey(key, 0) + delta);
    store->flush();
}

}  // namespace

void IncrementItem(const std::string& key) { addToItem(key, 1); }
void DecrementItem(const std::string& key) { addToItem(key, -1); }
int GetValueForKey(const std::string& key)
{
    return engine::UserDefault::getInstance()->getIntegerForKey(key, 0);
}
