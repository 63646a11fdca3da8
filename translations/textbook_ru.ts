<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>Connection</name>
    <message>
        <source>Cannot reach the course database %1: %2</source>
        <translation>Нет связи с базой курса «%1»: %2</translation>
    </message>
    <message>
        <source>The course database %1 is no longer there (deleted or moved away): %2</source>
        <translation>Базы курса «%1» больше нет на месте (её удалили или переместили): %2</translation>
    </message>
    <message>
        <source>The change was not stored: the course folder with the database %1 is read-only (%2). To work with the demo course, start the textbook from the menu: it opens your own copy of the course. Copy a course of your own to a folder you can write to, and start the textbook there</source>
        <translation>Изменение не сохранено: папка курса с базой «%1» доступна только для чтения (%2). Чтобы работать с демонстрационным курсом, запустите учебник из меню: он откроет вашу собственную копию курса. Свой курс скопируйте в папку, где у вас есть право записи, и запускайте учебник в ней</translation>
    </message>
    <message>
        <source>Cannot store the change in the course database %1: %2</source>
        <translation>Не удалось записать изменение в базу курса «%1»: %2</translation>
    </message>
    <message>
        <source>the PostgreSQL driver of Qt is not installed (libqt6sql6-psql)</source>
        <translation>не установлен драйвер PostgreSQL для Qt (libqt6sql6-psql)</translation>
    </message>
    <message>
        <source>it is a directory, not a database file</source>
        <translation>это папка, а не файл базы данных</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>файл не найден</translation>
    </message>
    <message>
        <source>Cannot open the course database %1: %2</source>
        <translation>Не удалось открыть базу курса «%1»: %2</translation>
    </message>
    <message>
        <source>Cannot open the course database %1: the address is not a valid PostgreSQL address (postgresql://user:password@host:port/database): %2</source>
        <translation>Не удалось открыть базу курса «%1»: это не адрес PostgreSQL (postgresql://user:password@host:port/database): %2</translation>
    </message>
    <message>
        <source>it names no database</source>
        <translation>в нём не указано имя базы данных</translation>
    </message>
    <message>
        <source>the port is 0</source>
        <translation>указан порт 0</translation>
    </message>
    <message>
        <source>the option %1 is not understood</source>
        <translation>параметр %1 не распознан</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>его не удаётся разобрать</translation>
    </message>
    <message>
        <source>Invalid password (a character there is not permitted)</source>
        <translation>в пароле есть недопустимый символ</translation>
    </message>
    <message>
        <source>Invalid query (a character there is not permitted)</source>
        <translation>в параметрах есть недопустимый символ</translation>
    </message>
    <message>
        <source>an option is not understood (options are key=value, joined by &amp;)</source>
        <translation>параметр не распознан (параметры записываются как ключ=значение и разделяются знаком &amp;)</translation>
    </message>
</context>
<context>
    <name>ContentRules</name>
    <message>
        <source>Invalid page name %1</source>
        <translation>Недопустимое имя страницы «%1»</translation>
    </message>
</context>
<context>
    <name>DBNavigator</name>
    <message>
        <source>Insert record</source>
        <translation>Вставить запись</translation>
    </message>
    <message>
        <source>Insert a new record before the current one (in the grid: Insert)</source>
        <translation>Вставить новую запись перед текущей (в таблице: Insert)</translation>
    </message>
    <message>
        <source>Delete record</source>
        <translation>Удалить запись</translation>
    </message>
    <message>
        <source>Delete the current record at once, without asking (in the grid Ctrl+Delete asks first)</source>
        <translation>Удалить текущую запись сразу, без вопроса (в таблице Ctrl+Delete сначала спрашивает)</translation>
    </message>
    <message>
        <source>Save record</source>
        <translation>Сохранить запись</translation>
    </message>
    <message>
        <source>Save the changes of the current record to the database</source>
        <translation>Сохранить изменения текущей записи в базе</translation>
    </message>
</context>
<context>
    <name>DataSet</name>
    <message>
        <source>Cannot perform this operation on an open dataset</source>
        <translation>Это действие нельзя выполнить с открытой таблицей</translation>
    </message>
    <message>
        <source>Cannot perform this operation on a closed dataset</source>
        <translation>Это действие нельзя выполнить с закрытой таблицей</translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; not found</source>
        <translation>Поле «%1» не найдено</translation>
    </message>
    <message>
        <source>Dataset not in edit or insert mode</source>
        <translation>Таблица не находится в режиме изменения или добавления записи</translation>
    </message>
    <message>
        <source>Field index out of range</source>
        <translation>Номер поля вне допустимого диапазона</translation>
    </message>
    <message>
        <source>The row was changed or deleted by another user since it was read; your change is kept but was not stored</source>
        <translation>Запись изменил или удалил другой пользователь после того, как она была прочитана; ваше изменение не записано в базу, но не потеряно</translation>
    </message>
    <message>
        <source>The row was changed or deleted by another user since it was read; it was not deleted</source>
        <translation>Запись изменил или удалил другой пользователь после того, как она была прочитана; запись не удалена</translation>
    </message>
    <message>
        <source>Another row of %1 has the same %2 (%3), so this program cannot tell the two apart; your change is kept but was not stored</source>
        <translation>В таблице %1 есть другая запись с тем же значением %2 (%3), и программа не может их различить; ваше изменение не записано в базу, но не потеряно</translation>
    </message>
    <message>
        <source>Another row of %1 has the same %2 (%3), so this program cannot tell the two apart; it was not deleted</source>
        <translation>В таблице %1 есть другая запись с тем же значением %2 (%3), и программа не может их различить; запись не удалена</translation>
    </message>
    <message>
        <source>The row was changed or deleted by another user since it was read; your change is kept but was not stored (storing it again replaces their change)</source>
        <translation>Запись изменил или удалил другой пользователь после того, как она была прочитана; ваше изменение не записано в базу, но не потеряно (повторная запись заменит чужое изменение)</translation>
    </message>
    <message>
        <source>The row was changed or deleted by another user since it was read; it was not deleted (deleting it again deletes their version)</source>
        <translation>Запись изменил или удалил другой пользователь после того, как она была прочитана; запись не удалена (повторное удаление удалит её в чужой редакции)</translation>
    </message>
    <message>
        <source>Cannot perform this operation on an empty dataset</source>
        <translation>Это действие нельзя выполнить с пустой таблицей</translation>
    </message>
</context>
<context>
    <name>Desktop</name>
    <message>
        <source>No default printer is set up</source>
        <translation>Принтер по умолчанию не установлен</translation>
    </message>
    <message>
        <source>Cannot start printing on the printer %1</source>
        <translation>Не удалось начать печать на принтере «%1»</translation>
    </message>
    <message>
        <source>Cannot finish printing</source>
        <translation>Не удалось завершить печать</translation>
    </message>
    <message>
        <source>Cannot open %1: the file was not found.</source>
        <translation>Не удалось открыть «%1»: файл не найден.</translation>
    </message>
    <message>
        <source>Cannot open %1: there is no program for it on this computer.</source>
        <translation>Не удалось открыть «%1»: на этом компьютере нет программы для него.</translation>
    </message>
</context>
<context>
    <name>Handler</name>
    <message>
        <source>Internal error of the program</source>
        <translation>Внутренняя ошибка программы</translation>
    </message>
</context>
<context>
    <name>JpegDecode</name>
    <message>
        <source>unsupported colour model</source>
        <translation>неподдерживаемая цветовая модель</translation>
    </message>
    <message>
        <source>the picture is too large</source>
        <translation>рисунок слишком велик</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>недостаточно памяти</translation>
    </message>
    <message>
        <source>Cannot decode the picture: no data</source>
        <translation>Не удалось раскодировать рисунок: нет данных</translation>
    </message>
    <message>
        <source>Cannot decode the picture: %1</source>
        <translation>Не удалось раскодировать рисунок: %1</translation>
    </message>
</context>
<context>
    <name>MaskRegion</name>
    <message>
        <source>Cannot load the window mask %1: %2</source>
        <translation>Не удалось загрузить маску окна «%1»: %2</translation>
    </message>
</context>
<context>
    <name>PageFind</name>
    <message>
        <source>Найти на странице</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Предыдущее (Shift+F3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Следующее (F3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Закрыть (Esc)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 из %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Pictures</name>
    <message>
        <source>Cannot read the picture %1: %2</source>
        <translation>Не удалось прочитать рисунок «%1»: %2</translation>
    </message>
</context>
<context>
    <name>TDataModule5</name>
    <message>
        <source>The course database named by TEXTBOOK_DATABASE is not a PostgreSQL address (postgresql://user:password@host:port/database): %1</source>
        <translation>База курса, указанная в TEXTBOOK_DATABASE, задана не адресом PostgreSQL (postgresql://user:password@host:port/database): %1</translation>
    </message>
    <message>
        <source>The test&apos;s result could not be stored in the course database. It is not lost: the program stores it after the next test or at exit.

(%1)</source>
        <translation>Результат теста не удалось сохранить в базе данных курса. Он не потерян: программа сохранит его после следующего теста или при выходе.

(%1)</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Kaz — Kazakh language</source>
        <translation>Kaz — қазақ тілі</translation>
    </message>
    <message>
        <source>Study in Kazakh</source>
        <translation>Учиться на казахском языке</translation>
    </message>
    <message>
        <source>Rus — Russian language</source>
        <translation>Rus — русский язык</translation>
    </message>
    <message>
        <source>Study in Russian</source>
        <translation>Учиться на русском языке</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Close the textbook</source>
        <translation>Закрыть учебник</translation>
    </message>
</context>
<context>
    <name>TForm4</name>
    <message>
        <source>Question number %1 is not on the answer sheet</source>
        <translation>Вопроса с номером %1 нет в листе ответов</translation>
    </message>
    <message>
        <source>Keys: 1–5 or A–E (А–Д) answer; ←, → or PgUp, PgDn go to the previous and the next question; Ctrl+Enter finishes the test</source>
        <translation>Клавиши: 1–5 или A–E (А–Д) — ответ; ←, → или PgUp, PgDn — предыдущий и следующий вопрос; Ctrl+Enter — закончить тест</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Вопрос</translation>
    </message>
    <message>
        <source>Answer %1: a click, or the key %1 (%2) or %3</source>
        <translation>Ответ %1: щелчок или клавиша %1 (%2) или %3</translation>
    </message>
    <message>
        <source>Answer %1</source>
        <translation>Ответ %1</translation>
    </message>
    <message>
        <source>Previous question (←, PgUp)</source>
        <translation>Предыдущий вопрос (←, PgUp)</translation>
    </message>
    <message>
        <source>Next question (→, PgDn)</source>
        <translation>Следующий вопрос (→, PgDn)</translation>
    </message>
    <message>
        <source>Previous question</source>
        <translation>Предыдущий вопрос</translation>
    </message>
    <message>
        <source>Next question</source>
        <translation>Следующий вопрос</translation>
    </message>
    <message>
        <source>Finish the test</source>
        <translation>Закончить тест</translation>
    </message>
    <message>
        <source>Finish the test and show the results (Ctrl+Enter)</source>
        <translation>Закончить тест и показать итоги (Ctrl+Enter)</translation>
    </message>
</context>
<context>
    <name>TForm6</name>
    <message>
        <source>User list</source>
        <translation>Список пользователей</translation>
    </message>
    <message>
        <source>Enter or a double-click chooses the current user; Insert adds a record, Ctrl+Delete deletes it; Ctrl+Tab goes to the name field</source>
        <translation>Enter или двойной щелчок выбирает текущего пользователя; Insert добавляет запись, Ctrl+Delete удаляет её; Ctrl+Tab переходит к полю имени</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>Имя пользователя</translation>
    </message>
    <message>
        <source>The current user&apos;s name</source>
        <translation>Имя текущего пользователя</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Close the registration window</source>
        <translation>Закрыть окно регистрации</translation>
    </message>
</context>
<context>
    <name>TForm7</name>
    <message>
        <source>Test results</source>
        <translation>Итоги теста</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Close the results and the testing window</source>
        <translation>Закрыть итоги и окно тестирования</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Отправить</translation>
    </message>
    <message>
        <source>Start a letter to the course&apos;s authors</source>
        <translation>Начать письмо составителям курса</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>Print the results on the default printer</source>
        <translation>Напечатать итоги на принтере по умолчанию</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Вы ещё не открывали глав учебника.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Глава «%1» есть в нескольких неделях: выберите её в дереве.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Главы «%1» нет среди глав учебника.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSearchWindow</name>
    <message>
        <source>Поиск по курсу</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Слова для поиска</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Глава</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Текст</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Составляется указатель страниц…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ничего не найдено</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Показаны %1 лучших страниц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Найдено страниц: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TViewer</name>
    <message>
        <source>The textbook folder %1 was not found</source>
        <translation>Папка учебника «%1» не найдена</translation>
    </message>
    <message>
        <source>Invalid page address: %1</source>
        <translation>Неверный адрес страницы: %1</translation>
    </message>
</context>
</TS>
