#pragma once
// The identifiers of the favourite tools, in the order added, kept in the preference "Favorites".
// Changing the list does not rebuild the favourites menu: the caller has the model do that.
#include <vector>
#include "core/String.h"

class Client;

class Favorite
{
public:
    static Favorite &Ref();

    std::vector<ByteString> GetFavoritesList() const { return favorites; }
    bool AnyFavorites() const { return !favorites.empty(); }
    bool IsFavorite(const ByteString &identifier) const;
    // Appends it unless it is present already.
    void AddFavorite(const ByteString &identifier);
    // Removes every occurrence.
    void RemoveFavorite(const ByteString &identifier);

    // The preference's string array replaces the list (empty when absent or unreadable; a duplicate in
    // the file is kept).
    void LoadFavoritesFromPrefs(Client &client);
    void LoadFavoritesFromPrefs();
    void SaveFavoritesToPrefs(Client &client) const;
    void SaveFavoritesToPrefs() const;

private:
    Favorite() = default;
    std::vector<ByteString> favorites;
};
