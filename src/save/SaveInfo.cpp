/*
 * Builds and copies the record of an online save and keeps its tag list in order. Each way of
 * setting the tags here, by the full constructor, by copying or through SetTags, passes through
 * Sorted, so readers of the list can rely on its order. The parsed save is owned by one record and
 * is duplicated on copy.
 */
#include "save/SaveInfo.h"

#include <algorithm>
#include "save/GameSave.h"

namespace
{
// std::string compares its bytes as unsigned values, the shorter of two where one is a prefix first.
std::vector<ByteString> Sorted(std::vector<ByteString> tags)
{
    // Capitals therefore come before small letters: "water", "Fire", "fir" becomes "Fire", "fir",
    // "water". Duplicates are kept.
    std::sort(tags.begin(), tags.end());
    return tags;
}
}

// A list entry starts with no description, no tags and no parsed save; its own vote, comment, view
// and version numbers start at zero.
SaveInfo::SaveInfo(int id_, int dateCreated_, int date_, int scoreUp_, int scoreDown_, ByteString userName_,
    String name_) :
    id(id_), dateCreated(dateCreated_), date(date_), scoreUp(scoreUp_), scoreDown(scoreDown_), scoreMine(0),
    favourite(false), comments(0), views(0), version(0), userName(std::move(userName_)), name(std::move(name_)),
    published(false)
{
}

SaveInfo::SaveInfo(int id_, int dateCreated_, int date_, int scoreUp_, int scoreDown_, int scoreMine_,
    ByteString userName_, String name_, String description_, bool published_, std::vector<ByteString> tags_) :
    id(id_), dateCreated(dateCreated_), date(date_), scoreUp(scoreUp_), scoreDown(scoreDown_), scoreMine(scoreMine_),
    favourite(false), comments(0), views(0), version(0), userName(std::move(userName_)), name(std::move(name_)),
    description(std::move(description_)), published(published_), tags(Sorted(std::move(tags_)))
{
}

// favourite is the one field reset instead of copied, so a caller that needs it must set it on the
// copy.
SaveInfo::SaveInfo(const SaveInfo &other) :
    id(other.id), dateCreated(other.dateCreated), date(other.date), scoreUp(other.scoreUp),
    scoreDown(other.scoreDown), scoreMine(other.scoreMine), favourite(false), comments(other.comments),
    views(other.views), version(other.version), userName(other.userName), name(other.name),
    description(other.description), published(other.published), tags(Sorted(other.tags)),
    gameSave(other.gameSave ? std::make_unique<GameSave>(*other.gameSave) : nullptr)
{
}

SaveInfo::~SaveInfo() = default;

void SaveInfo::SetTags(std::vector<ByteString> value)
{
    tags = Sorted(std::move(value));
}

void SaveInfo::SetGameSave(std::unique_ptr<GameSave> save)
{
    // Moving in a null pointer simply empties the record.
    gameSave = std::move(save);
}
