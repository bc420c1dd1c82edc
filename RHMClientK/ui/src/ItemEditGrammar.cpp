/*
 * Reads a text grammar of item classes, where each has a base class and a list of typed fields,
 * into tables, and looks fields up by number. The reader takes the file token by token and stores
 * fields by class code and choices by field name. The lookups walk up the base links and number
 * inherited fields before a class's own, so count, name, type and value agree on what field n is.
 * The shared tables must be loaded before lookups on them find anything.
 */
#include "ui/ItemEditGrammar.h"

#include "app/ErrorBox.h"
#include "app/YStream.h"
#include "objects/ObjectKinds.h"
#include "platform/ByteText.h"

namespace {

// A word's place here is the type code stored with the field, so "choices" must stay at the place
// that kFieldChoices names.
const char* const kTypeWords[] = {"string", "integer", "choices", "flags"};

int TypeOf(const char* word)
{
    for (int i = 0; i < 4; ++i)
        if (platform::EqualsNoCase(word, kTypeWords[i])) return i;
    return -1;
}

// Field count with a guard against base chains that loop.
size_t CountFields(const ItemEditTables& t, int cls, int depth)
{
    // A base of -1 ends the walk here. The depth limit can only be passed if a class repeats in
    // the chain, since a chain without repeats is no longer than the number of classes.
    if (cls < 0 || cls >= ItemEditTables::kClassCount || depth > ItemEditTables::kClassCount) return 0;
    const ItemClassRecord& r = t.classes[static_cast<size_t>(cls)];
    return CountFields(t, r.base, depth + 1) + r.names.size();
}

// The record that declares field n of a class, and the field's index in it.
const ItemClassRecord* Declaring(const ItemEditTables& t, int cls, size_t& n, int depth)
{
    if (cls < 0 || cls >= ItemEditTables::kClassCount || depth > ItemEditTables::kClassCount) return nullptr;
    const ItemClassRecord& r = t.classes[static_cast<size_t>(cls)];
    // With 3 inherited fields and 2 of its own, field 4 of a class becomes its own field 1, while
    // field 5 becomes 2 and is past the end. The caller's n is changed along the way.
    const size_t inherited = CountFields(t, r.base, depth + 1);
    if (n < inherited) return Declaring(t, r.base, n, depth + 1);
    n -= inherited;
    return n < r.names.size() ? &r : nullptr;
}

bool FieldAt(const ItemEditTables& t, int cls, size_t n, std::string& name, BYTE& type, int depth)
{
    // Here n is a copy, which Declaring turns into the index within the record found.
    const ItemClassRecord* r = Declaring(t, cls, n, depth);
    if (!r) return false;
    name = r->names[n];
    type = r->types[n];
    return true;
}

} // namespace

ItemEditTables& GetItemEditTables()
{
    static ItemEditTables tables;
    return tables;
}

// An entry is a class name, a colon, a base class name and, in brackets, pairs of field name and
// type; a choices field is followed by a bracketed list of number and name pairs. A fault in the
// head of an entry ends the reading, while many faults inside the brackets are reported and passed
// over. When false is returned, the entries read so far stay in the tables.
bool ReadItemGrammar(CYStream& s, ItemEditTables& t, const GrammarErrorSink& sink)
{
    auto error = [&sink](const char* text) {
        if (sink) sink(text);
        else ShowErrorBox("%s", text);
    };
    // Classes that the file does not define keep -1 and so have no ancestors.
    for (ItemClassRecord& r : t.classes) r.base = -1;
    // The choices come from this file alone: a second reading (each opener reads the
    // file) would otherwise offer every choice twice.
    t.choices.clear();
    for (;;) {
        LONG k = s.NextToken();
        if (k == kTokenEnd) return true;
        // A class outside the 93 records has no record to fill.
        const LONG cls = k == kTokenWord ? KindCodeByName(s.Text()) : -1;
        // A token that is no word has become -1 above, so this one test catches both a wrong token
        // and an unknown name.
        if (cls < 0 || cls >= ItemEditTables::kClassCount) {
            error("Error in Class Name");
            return false;
        }
        if (s.NextToken() != kTokenColon) {
            error("Error in :");
            return false;
        }
        const LONG base = s.NextToken() == kTokenWord ? KindCodeByName(s.Text()) : -1;
        if (base < 0 || base >= ItemEditTables::kClassCount) {
            error("Error in Base Class Name");
            return false;
        }
        if (s.NextToken() != kTokenOpenBracket) {
            error("Error No LB");
            return false;
        }
        ItemClassRecord& r = t.classes[static_cast<size_t>(cls)];
        r.base = static_cast<SHORT>(base);
        // If a class appears twice, the fields of the later entry replace those of the earlier
        // one.
        r.names.clear();
        r.types.clear();
        r.values.clear();
        for (;;) {
            k = s.NextToken();
            if (k == kTokenCloseBracket) break;
            if (k != kTokenWord) {
                error("Error RB");
                return false;
            }
            // Copied at once, because reading the type moves the stream on to the next word.
            const std::string field = s.Text();
            const int type = s.NextToken() == kTokenWord ? TypeOf(s.Text()) : -1;
            if (type < 0) {
                error("Error in Data Name");
                continue;
            }
            // Fields past the limit are dropped, but their choices are still read below so that
            // the stream stays in step. The three lists grow together and share one index.
            if (r.names.size() < ItemEditTables::kMaxFields) {
                r.names.push_back(field);
                r.types.push_back(static_cast<BYTE>(type));
                r.values.emplace_back();
            }
            if (type != kFieldChoices) continue;
            if (s.NextToken() != kTokenOpenBracket) {
                error("Error in LB, parse_choices");
                // The token may be the next field's name or the closing bracket, so it goes back
                // for the outer loop to judge.
                s.UngetToken();
                continue;
            }
            // The key is the field name alone, so classes with a field of the same name add to one
            // common list.
            auto& list = t.choices[field];
            for (;;) {
                k = s.NextToken();
                if (k == kTokenCloseBracket) break;
                // The end of the file must be caught here; as a token that is no number it would
                // otherwise be skipped forever.
                if (k == kTokenEnd) {
                    error("Error RB");
                    return false;
                }
                if (k != kTokenNumber) {
                    error("Error in Choice Number");
                    continue;
                }
                // A number that does not fit (or is no number) counts as 0.
                const float v = s.NumberValue();
                // Converting a float outside the range of LONG is undefined, so the range is
                // tested first; a NaN fails both comparisons. 12.7 becomes 12, and 3000000000
                // becomes 0.
                const LONG number = v > -2147483648.0f && v < 2147483648.0f ? static_cast<LONG>(v) : 0;
                if (s.NextToken() != kTokenWord) {
                    error("Error in Choice Name");
                    // The token may be the closing bracket or the next number, so it is given back
                    // to this loop.
                    s.UngetToken();
                    continue;
                }
                if (list.size() < ItemEditTables::kMaxChoices) list.emplace_back(number, s.Text());
            }
        }
    }
}

bool LoadItemGrammar(const GrammarErrorSink& error)
{
    CYStream s;
    // If the file cannot be opened, the tables keep what they held.
    if (!s.Open("Item\\item.ycd", true)) return false;
    const bool ok = ReadItemGrammar(s, GetItemEditTables(), error);
    s.Close();
    return ok;
}

size_t ItemFieldCount(const ItemEditTables& t, int cls) { return CountFields(t, cls, 0); }

bool ItemField(const ItemEditTables& t, int cls, size_t n, std::string& name, BYTE& type)
{
    return FieldAt(t, cls, n, name, type, 0);
}

// Gives a pointer the caller may write through. The value of an inherited field lives in the base
// class's record, so all classes derived from it share that value. The pointer holds until the
// record is read again.
std::string* ItemFieldValue(ItemEditTables& t, int cls, size_t n)
{
    const ItemClassRecord* r = Declaring(t, cls, n, 0);
    // The values list grows with the names; a record filled by hand may lack some.
    if (!r || n >= r->values.size()) return nullptr;
    return const_cast<std::string*>(&r->values[n]);
}
