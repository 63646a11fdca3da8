<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="kk_KZ" sourcelanguage="en">
<context>
    <name>Connection</name>
    <message>
        <source>Cannot reach the course database %1: %2</source>
        <translation>«%1» курс дерекқорымен байланыс жоқ: %2</translation>
    </message>
    <message>
        <source>The course database %1 is no longer there (deleted or moved away): %2</source>
        <translation>«%1» курс дерекқоры бұрынғы орнында жоқ (ол жойылған немесе басқа жерге ауыстырылған): %2</translation>
    </message>
    <message>
        <source>The change was not stored: the course folder with the database %1 is read-only (%2). To work with the demo course, start the textbook from the menu: it opens your own copy of the course. Copy a course of your own to a folder you can write to, and start the textbook there</source>
        <translation>Өзгеріс сақталмады: «%1» дерекқоры бар курс қалтасы тек оқуға арналған (%2). Демонстрациялық курспен жұмыс істеу үшін оқулықты мәзірден іске қосыңыз: ол курстың өзіңіздің көшірмеңізді ашады. Өз курсыңызды жазуға құқығыңыз бар қалтаға көшіріп, оқулықты сол жерде іске қосыңыз</translation>
    </message>
    <message>
        <source>Cannot store the change in the course database %1: %2</source>
        <translation>Өзгеріс «%1» курс дерекқорына жазылмады: %2</translation>
    </message>
    <message>
        <source>the PostgreSQL driver of Qt is not installed (libqt6sql6-psql)</source>
        <translation>Qt үшін PostgreSQL драйвері орнатылмаған (libqt6sql6-psql)</translation>
    </message>
    <message>
        <source>it is a directory, not a database file</source>
        <translation>бұл дерекқор файлы емес, қалта</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>файл табылмады</translation>
    </message>
    <message>
        <source>Cannot open the course database %1: %2</source>
        <translation>«%1» курс дерекқоры ашылмады: %2</translation>
    </message>
    <message>
        <source>Cannot open the course database %1: the address is not a valid PostgreSQL address (postgresql://user:password@host:port/database): %2</source>
        <translation>«%1» курс дерекқоры ашылмады: бұл PostgreSQL мекенжайы емес (postgresql://user:password@host:port/database): %2</translation>
    </message>
    <message>
        <source>it names no database</source>
        <translation>онда дерекқордың аты көрсетілмеген</translation>
    </message>
    <message>
        <source>the port is 0</source>
        <translation>порт ретінде 0 көрсетілген</translation>
    </message>
    <message>
        <source>the option %1 is not understood</source>
        <translation>%1 параметрі танылмады</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>оны талдау мүмкін болмады</translation>
    </message>
    <message>
        <source>Invalid password (a character there is not permitted)</source>
        <translation>құпиясөзде рұқсат етілмеген таңба бар</translation>
    </message>
    <message>
        <source>Invalid query (a character there is not permitted)</source>
        <translation>параметрлерде рұқсат етілмеген таңба бар</translation>
    </message>
    <message>
        <source>an option is not understood (options are key=value, joined by &amp;)</source>
        <translation>параметр танылмады (параметрлер кілт=мән түрінде жазылып, &amp; таңбасымен бөлінеді)</translation>
    </message>
</context>
<context>
    <name>ContentRules</name>
    <message>
        <source>Invalid page name %1</source>
        <translation>Беттің атауы жарамсыз: «%1»</translation>
    </message>
</context>
<context>
    <name>DBNavigator</name>
    <message>
        <source>Insert record</source>
        <translation>Жазба қосу</translation>
    </message>
    <message>
        <source>Insert a new record before the current one (in the grid: Insert)</source>
        <translation>Ағымдағы жазбаның алдына жаңа жазба қосу (кестеде: Insert)</translation>
    </message>
    <message>
        <source>Delete record</source>
        <translation>Жазбаны жою</translation>
    </message>
    <message>
        <source>Delete the current record at once, without asking (in the grid Ctrl+Delete asks first)</source>
        <translation>Ағымдағы жазбаны сұрамай бірден жою (кестеде Ctrl+Delete алдымен сұрайды)</translation>
    </message>
    <message>
        <source>Save record</source>
        <translation>Жазбаны сақтау</translation>
    </message>
    <message>
        <source>Save the changes of the current record to the database</source>
        <translation>Ағымдағы жазбаның өзгерістерін дерекқорға сақтау</translation>
    </message>
</context>
<context>
    <name>DataSet</name>
    <message>
        <source>Cannot perform this operation on an open dataset</source>
        <translation>Бұл әрекетті ашық кестемен орындауға болмайды</translation>
    </message>
    <message>
        <source>Cannot perform this operation on a closed dataset</source>
        <translation>Бұл әрекетті жабық кестемен орындауға болмайды</translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; not found</source>
        <translation>«%1» өрісі табылмады</translation>
    </message>
    <message>
        <source>Dataset not in edit or insert mode</source>
        <translation>Кесте жазбаны өзгерту не қосу күйінде емес</translation>
    </message>
    <message>
        <source>Field index out of range</source>
        <translation>Өріс нөмірі рұқсат етілген ауқымнан тыс</translation>
    </message>
    <message>
        <source>The row was changed or deleted by another user since it was read; your change is kept but was not stored</source>
        <translation>Жазба оқылғаннан кейін оны басқа пайдаланушы өзгерткен немесе жойған; сіздің өзгерісіңіз дерекқорға жазылмады, бірақ жоғалған жоқ</translation>
    </message>
    <message>
        <source>The row was changed or deleted by another user since it was read; it was not deleted</source>
        <translation>Жазба оқылғаннан кейін оны басқа пайдаланушы өзгерткен немесе жойған; жазба жойылмады</translation>
    </message>
    <message>
        <source>Another row of %1 has the same %2 (%3), so this program cannot tell the two apart; your change is kept but was not stored</source>
        <translation>%1 кестесінде %2 мәні (%3) дәл сондай басқа жазба бар, сондықтан бағдарлама оларды ажырата алмайды; сіздің өзгерісіңіз дерекқорға жазылмады, бірақ жоғалған жоқ</translation>
    </message>
    <message>
        <source>Another row of %1 has the same %2 (%3), so this program cannot tell the two apart; it was not deleted</source>
        <translation>%1 кестесінде %2 мәні (%3) дәл сондай басқа жазба бар, сондықтан бағдарлама оларды ажырата алмайды; жазба жойылмады</translation>
    </message>
    <message>
        <source>The row was changed or deleted by another user since it was read; your change is kept but was not stored (storing it again replaces their change)</source>
        <translation>Жазба оқылғаннан кейін оны басқа пайдаланушы өзгерткен немесе жойған; сіздің өзгерісіңіз дерекқорға жазылмады, бірақ жоғалған жоқ (қайта жазсаңыз, басқа пайдаланушының өзгерісі ауыстырылады)</translation>
    </message>
    <message>
        <source>The row was changed or deleted by another user since it was read; it was not deleted (deleting it again deletes their version)</source>
        <translation>Жазба оқылғаннан кейін оны басқа пайдаланушы өзгерткен немесе жойған; жазба жойылмады (қайта жойсаңыз, басқа пайдаланушы өзгерткен нұсқасы жойылады)</translation>
    </message>
    <message>
        <source>Cannot perform this operation on an empty dataset</source>
        <translation>Бұл әрекетті бос кестемен орындауға болмайды</translation>
    </message>
</context>
<context>
    <name>Desktop</name>
    <message>
        <source>No default printer is set up</source>
        <translation>Әдепкі принтер орнатылмаған</translation>
    </message>
    <message>
        <source>Cannot start printing on the printer %1</source>
        <translation>«%1» принтерінде басып шығару басталмады</translation>
    </message>
    <message>
        <source>Cannot finish printing</source>
        <translation>Басып шығару аяқталмады</translation>
    </message>
    <message>
        <source>Cannot open %1: the file was not found.</source>
        <translation>«%1» ашылмады: файл табылмады.</translation>
    </message>
    <message>
        <source>Cannot open %1: there is no program for it on this computer.</source>
        <translation>«%1» ашылмады: бұл компьютерде оны ашатын бағдарлама жоқ.</translation>
    </message>
</context>
<context>
    <name>Handler</name>
    <message>
        <source>Internal error of the program</source>
        <translation>Бағдарламаның ішкі қатесі</translation>
    </message>
</context>
<context>
    <name>JpegDecode</name>
    <message>
        <source>unsupported colour model</source>
        <translation>түс моделіне қолдау көрсетілмейді</translation>
    </message>
    <message>
        <source>the picture is too large</source>
        <translation>сурет тым үлкен</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>жад жетпейді</translation>
    </message>
    <message>
        <source>Cannot decode the picture: no data</source>
        <translation>Сурет декодталмады: деректер жоқ</translation>
    </message>
    <message>
        <source>Cannot decode the picture: %1</source>
        <translation>Сурет декодталмады: %1</translation>
    </message>
</context>
<context>
    <name>MaskRegion</name>
    <message>
        <source>Cannot load the window mask %1: %2</source>
        <translation>«%1» терезе маскасы жүктелмеді: %2</translation>
    </message>
</context>
<context>
    <name>PageFind</name>
    <message>
        <source>Найти на странице</source>
        <translation>Беттен іздеу</translation>
    </message>
    <message>
        <source>Предыдущее (Shift+F3)</source>
        <translation>Алдыңғы (Shift+F3)</translation>
    </message>
    <message>
        <source>Следующее (F3)</source>
        <translation>Келесі (F3)</translation>
    </message>
    <message>
        <source>Закрыть (Esc)</source>
        <translation>Жабу (Esc)</translation>
    </message>
    <message>
        <source>%1 из %2</source>
        <translation>%2 ішінен %1</translation>
    </message>
</context>
<context>
    <name>Pictures</name>
    <message>
        <source>Cannot read the picture %1: %2</source>
        <translation>«%1» суреті оқылмады: %2</translation>
    </message>
</context>
<context>
    <name>TDataModule5</name>
    <message>
        <source>The course database named by TEXTBOOK_DATABASE is not a PostgreSQL address (postgresql://user:password@host:port/database): %1</source>
        <translation>TEXTBOOK_DATABASE айнымалысында көрсетілген курс дерекқоры PostgreSQL мекенжайы емес (postgresql://user:password@host:port/database): %1</translation>
    </message>
    <message>
        <source>The test&apos;s result could not be stored in the course database. It is not lost: the program stores it after the next test or at exit.

(%1)</source>
        <translation>Тест нәтижесі курс дерекқорына сақталмады. Ол жоғалған жоқ: бағдарлама оны келесі тесттен кейін немесе шығу кезінде сақтайды.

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
        <translation>Қазақ тілінде оқу</translation>
    </message>
    <message>
        <source>Rus — Russian language</source>
        <translation>Rus — русский язык</translation>
    </message>
    <message>
        <source>Study in Russian</source>
        <translation>Орыс тілінде оқу</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Шығу</translation>
    </message>
    <message>
        <source>Close the textbook</source>
        <translation>Оқулықты жабу</translation>
    </message>
</context>
<context>
    <name>TForm4</name>
    <message>
        <source>Question number %1 is not on the answer sheet</source>
        <translation>%1 нөмірлі сұрақ жауап парағында жоқ</translation>
    </message>
    <message>
        <source>Keys: 1–5 or A–E (А–Д) answer; ←, → or PgUp, PgDn go to the previous and the next question; Ctrl+Enter finishes the test</source>
        <translation>Пернелер: 1–5 немесе A–E (А–Д) — жауап; ←, → немесе PgUp, PgDn — алдыңғы және келесі сұрақ; Ctrl+Enter — тестті аяқтау</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Сұрақ</translation>
    </message>
    <message>
        <source>Answer %1: a click, or the key %1 (%2) or %3</source>
        <translation>%1 жауабы: шерту немесе %1 (%2) не %3 пернесі</translation>
    </message>
    <message>
        <source>Answer %1</source>
        <translation>%1 жауабы</translation>
    </message>
    <message>
        <source>Previous question (←, PgUp)</source>
        <translation>Алдыңғы сұрақ (←, PgUp)</translation>
    </message>
    <message>
        <source>Next question (→, PgDn)</source>
        <translation>Келесі сұрақ (→, PgDn)</translation>
    </message>
    <message>
        <source>Previous question</source>
        <translation>Алдыңғы сұрақ</translation>
    </message>
    <message>
        <source>Next question</source>
        <translation>Келесі сұрақ</translation>
    </message>
    <message>
        <source>Finish the test</source>
        <translation>Тестті аяқтау</translation>
    </message>
    <message>
        <source>Finish the test and show the results (Ctrl+Enter)</source>
        <translation>Тестті аяқтап, қорытындыны көрсету (Ctrl+Enter)</translation>
    </message>
</context>
<context>
    <name>TForm6</name>
    <message>
        <source>User list</source>
        <translation>Пайдаланушылар тізімі</translation>
    </message>
    <message>
        <source>Enter or a double-click chooses the current user; Insert adds a record, Ctrl+Delete deletes it; Ctrl+Tab goes to the name field</source>
        <translation>Enter немесе екі рет шерту ағымдағы пайдаланушыны таңдайды; Insert жазба қосады, Ctrl+Delete оны жояды; Ctrl+Tab аты өрісіне өтеді</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>Пайдаланушы аты</translation>
    </message>
    <message>
        <source>The current user&apos;s name</source>
        <translation>Ағымдағы пайдаланушының аты</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Жабу</translation>
    </message>
    <message>
        <source>Close the registration window</source>
        <translation>Тіркеу терезесін жабу</translation>
    </message>
</context>
<context>
    <name>TForm7</name>
    <message>
        <source>Test results</source>
        <translation>Тест қорытындысы</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Close the results and the testing window</source>
        <translation>Қорытындыны және тестілеу терезесін жабу</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Жіберу</translation>
    </message>
    <message>
        <source>Start a letter to the course&apos;s authors</source>
        <translation>Курс авторларына хат жазу</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Басып шығару</translation>
    </message>
    <message>
        <source>Print the results on the default printer</source>
        <translation>Қорытындыны әдепкі принтерде басып шығару</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Вы ещё не открывали глав учебника.</source>
        <translation>Сіз оқулықтың бірде-бір тарауын әлі ашқан жоқсыз.</translation>
    </message>
    <message>
        <source>Глава «%1» есть в нескольких неделях: выберите её в дереве.</source>
        <translation>«%1» тарауы бірнеше аптада бар: оны тізімнен таңдаңыз.</translation>
    </message>
    <message>
        <source>Главы «%1» нет среди глав учебника.</source>
        <translation>«%1» тарауы оқулықтың тараулары арасында жоқ.</translation>
    </message>
</context>
<context>
    <name>TSearchWindow</name>
    <message>
        <source>Поиск по курсу</source>
        <translation>Курс бойынша іздеу</translation>
    </message>
    <message>
        <source>Слова для поиска</source>
        <translation>Іздейтін сөздер</translation>
    </message>
    <message>
        <source>Глава</source>
        <translation>Тарау</translation>
    </message>
    <message>
        <source>Текст</source>
        <translation>Мәтін</translation>
    </message>
    <message>
        <source>Составляется указатель страниц…</source>
        <translation>Беттер көрсеткіші құрастырылуда…</translation>
    </message>
    <message>
        <source>Ничего не найдено</source>
        <translation>Ештеңе табылмады</translation>
    </message>
    <message>
        <source>Показаны %1 лучших страниц</source>
        <translation>Ең сәйкес %1 бет көрсетілді</translation>
    </message>
    <message>
        <source>Найдено страниц: %1</source>
        <translation>Табылған беттер саны: %1</translation>
    </message>
</context>
<context>
    <name>TViewer</name>
    <message>
        <source>The textbook folder %1 was not found</source>
        <translation>«%1» оқулық қалтасы табылмады</translation>
    </message>
    <message>
        <source>Invalid page address: %1</source>
        <translation>Беттің мекенжайы қате: %1</translation>
    </message>
</context>
</TS>
