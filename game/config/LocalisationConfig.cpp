/*
 * Lists the columns of the text table, pairing each name with the string member that receives it.
 * The key column and the notes column "info" are handled just like the languages.
 */
#include "game/config/LocalisationConfig.h"

const ConfigFields<LocalisationConfigRow>& LocalisationConfigRow::fields() {
    // The pairing is by member pointer, so one shared list serves every row. The static is created
    // on first use and outlives its callers.
    static const ConfigFields<LocalisationConfigRow> list{
        {"ID", &LocalisationConfigRow::ID},
        {"eng", &LocalisationConfigRow::eng},
        {"rus", &LocalisationConfigRow::rus},
        {"german", &LocalisationConfigRow::german},
        {"spanish", &LocalisationConfigRow::spanish},
        {"portuguese", &LocalisationConfigRow::portuguese},
        {"chinese", &LocalisationConfigRow::chinese},
        {"chinese_traditional", &LocalisationConfigRow::chinese_traditional},
        {"french", &LocalisationConfigRow::french},
        {"japanese", &LocalisationConfigRow::japanese},
        {"korean", &LocalisationConfigRow::korean},
        {"italian", &LocalisationConfigRow::italian},
        {"polish", &LocalisationConfigRow::polish},
        {"turkish", &LocalisationConfigRow::turkish},
        {"thai", &LocalisationConfigRow::thai},
        {"vietnamese", &LocalisationConfigRow::vietnamese},
        {"portuguese_brazil", &LocalisationConfigRow::portuguese_brazil},
        {"spanish_la", &LocalisationConfigRow::spanish_la},
        {"indonesian", &LocalisationConfigRow::indonesian},
        {"malay", &LocalisationConfigRow::malay},
        {"info", &LocalisationConfigRow::info},
    };
    // A language added to the struct stays out of this list until it gets its own entry above.
    return list;
}
