/*
 * Keeps one program-wide list of tool identifiers, searched linearly and compared exactly. Changes
 * stay in memory until one of the save methods writes the list to the preferences.
 */
#include "game/model/Favorite.h"

#include <algorithm>

#include "client/Client.h"

// Built on the first call; the private constructor makes this the way to reach the shared list.
Favorite &Favorite::Ref()
{
    static Favorite instance;
    return instance;
}

bool Favorite::IsFavorite(const ByteString &identifier) const
{
    return std::find(favorites.begin(), favorites.end(), identifier) != favorites.end();
}

void Favorite::AddFavorite(const ByteString &identifier)
{
    if (!IsFavorite(identifier))
        favorites.push_back(identifier);
}

void Favorite::RemoveFavorite(const ByteString &identifier)
{
    favorites.erase(std::remove(favorites.begin(), favorites.end(), identifier), favorites.end());
}

// Discards unsaved changes, since the whole list is replaced.
void Favorite::LoadFavoritesFromPrefs(Client &client)
{
    favorites = client.GetPrefByteStringArray("Favorites");
}

void Favorite::LoadFavoritesFromPrefs()
{
    LoadFavoritesFromPrefs(Client::Instance());
}

void Favorite::SaveFavoritesToPrefs(Client &client) const
{
    // Builds the whole array anew, so removed identifiers disappear from the preference too.
    std::vector<Json::Value> values;
    for (const ByteString &identifier : favorites)
        values.emplace_back(identifier);
    client.SetPrefArray("Favorites", values);
}

void Favorite::SaveFavoritesToPrefs() const
{
    SaveFavoritesToPrefs(Client::Instance());
}
