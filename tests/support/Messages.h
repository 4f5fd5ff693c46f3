#pragma once

// The tool's messages that tests of more than one folder look for, written
// once. Windows-1251 at run time, like every text of the tool.

inline constexpr char kConverted[] = "Выбранные вами товары превращены в услуги";
inline constexpr char kNothingChosen[] =
    "Вы не выбрали ни одного товара для перевода в услуги, операция невозможна";
inline constexpr char kAborted[] = "Прервано пользователем";
inline constexpr char kSettingsUnreadable[] =
    "Не удалось определить настройки синхронизации (1) в текущей базе данных";
inline constexpr char kSyncQuestion[] =
    "На этом компьютере настроена синхронизация базы данных. При таких настройках превращать "
    "товары в услуги нужно на том компьютере, где вы обычно изменяете справочники, и откуда эти "
    "изменения потом будут переданы на другие компьютеры предприятия.\r\n\r\nПревратить товары в "
    "услуги?";
// The refusal of a sized good follows "Товар \"" and the good's name.
inline constexpr char kSizedRefusal[] =
    "\" является размерным товаром. К сожалению, размерные товары не могут быть превращены в "
    "услуги";
// The refusal of a good whose identifier several goods rows hold, after
// "Товар \"" and the good's name.
inline constexpr char kSeveralRowsRefusal[] =
    "\" записан в базе данных несколько раз. К сожалению, такие товары не могут быть превращены "
    "в услуги";
// Start-up failures: the prefix, then the backend's message.
inline constexpr char kConnectionFailed[] = "Не удалось соединиться с базой данных: ";
inline constexpr char kGroupListFailed[] =
    "Не удалось получить список групп товаров из базы данных: ";
