<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl">
<context>
    <name>FileDialogs</name>
    <message>
        <source>Open chart</source>
        <translation>Horoscoop openen</translation>
    </message>
    <message>
        <source>Chart files</source>
        <translation>Horoscoopbestanden</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Alle bestanden</translation>
    </message>
    <message>
        <source>Save chart</source>
        <translation>Horoscoop opslaan</translation>
    </message>
    <message>
        <source>Zodivex chart</source>
        <translation>Zodivex-horoscoop</translation>
    </message>
    <message>
        <source>AAF exchange format</source>
        <translation>AAF-uitwisselingsformaat</translation>
    </message>
    <message>
        <source>Save picture</source>
        <translation>Afbeelding opslaan</translation>
    </message>
    <message>
        <source>PNG picture</source>
        <translation>PNG-afbeelding</translation>
    </message>
    <message>
        <source>Save animation</source>
        <translation>Animatie opslaan</translation>
    </message>
    <message>
        <source>Animated GIF</source>
        <translation>Geanimeerde GIF</translation>
    </message>
    <message>
        <source>Animated WebP</source>
        <translation>Geanimeerde WebP</translation>
    </message>
    <message>
        <source>(no name)</source>
        <translation>(zonder naam)</translation>
    </message>
    <message>
        <source>The file holds %1 charts. Open which one?</source>
        <translation>Het bestand bevat %1 horoscopen. Welke wilt u openen?</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>minuten</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>uren</translation>
    </message>
    <message>
        <source>days</source>
        <translation>dagen</translation>
    </message>
    <message>
        <source>months</source>
        <translation>maanden</translation>
    </message>
    <message>
        <source>years</source>
        <translation>jaren</translation>
    </message>
    <message>
        <source>Step between frames:</source>
        <translation>Stap tussen beelden:</translation>
    </message>
    <message>
        <source>Frames:</source>
        <translation>Beelden:</translation>
    </message>
    <message>
        <source>Frames a second:</source>
        <translation>Beelden per seconde:</translation>
    </message>
    <message>
        <source>Drawing the animation...</source>
        <translation>De animatie wordt getekend...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>SVG picture</source>
        <translation>SVG-afbeelding</translation>
    </message>
    <message>
        <source>PDF page with tables</source>
        <translation>PDF-pagina met tabellen</translation>
    </message>
    <message>
        <source>&amp;Caption line (name, date, time, zone and place)</source>
        <translation>&amp;Bijschrift (naam, datum, tijd, tijdzone en plaats)</translation>
    </message>
    <message>
        <source>Caption &amp;line on every frame (name, date, time, zone and place)</source>
        <translation>&amp;Bijschrift op elk beeld (naam, datum, tijd, tijdzone en plaats)</translation>
    </message>
    <message>
        <source>Save chart as</source>
        <translation>Horoscoop opslaan als</translation>
    </message>
    <message>
        <source>The chart&apos;s &amp;name (a person, an event):</source>
        <translation>De &amp;naam van de horoscoop (een persoon, een gebeurtenis):</translation>
    </message>
</context>
<context>
    <name>zv::ChartSettingsDialog</name>
    <message>
        <source>Equal</source>
        <translation>Gelijk</translation>
    </message>
    <message>
        <source>Whole Sign</source>
        <translation>Hele tekens</translation>
    </message>
    <message>
        <source>Topocentric</source>
        <translation>Topocentrisch</translation>
    </message>
    <message>
        <source>Meridian</source>
        <translation>Meridiaan</translation>
    </message>
    <message>
        <source>True node</source>
        <translation>Ware knoop</translation>
    </message>
    <message>
        <source>Mean Lilith</source>
        <translation>Gemiddelde Lilith</translation>
    </message>
    <message>
        <source>True Lilith</source>
        <translation>Ware Lilith</translation>
    </message>
    <message>
        <source>Conjunction</source>
        <translation>Conjunctie</translation>
    </message>
    <message>
        <source>Opposition</source>
        <translation>Oppositie</translation>
    </message>
    <message>
        <source>Square</source>
        <translation>Vierkant</translation>
    </message>
    <message>
        <source>Sextile</source>
        <translation>Sextiel</translation>
    </message>
    <message>
        <source>Quincunx</source>
        <translation>Quincunx</translation>
    </message>
    <message>
        <source>Trine</source>
        <translation>Driehoek</translation>
    </message>
    <message>
        <source>Semisextile</source>
        <translation>Halfsextiel</translation>
    </message>
    <message>
        <source>Semisquare</source>
        <translation>Halfvierkant</translation>
    </message>
    <message>
        <source>Sesquiquadrate</source>
        <translation>Anderhalfvierkant</translation>
    </message>
    <message>
        <source>Quintile</source>
        <translation>Kwintiel</translation>
    </message>
    <message>
        <source>Biquintile</source>
        <translation>Bikwintiel</translation>
    </message>
    <message>
        <source>Chart settings</source>
        <translation>Horoscoopinstellingen</translation>
    </message>
    <message>
        <source>Chart</source>
        <translation>Horoscoop</translation>
    </message>
    <message>
        <source>Koch and Placidus houses are undefined beyond the polar circles; Porphyry houses stand in there, and the chart says so</source>
        <translation>Koch- en Placidushuizen bestaan niet voorbij de poolcirkels; daar komen Porphyriushuizen in de plaats, en de horoscoop zegt dat</translation>
    </message>
    <message>
        <source>&amp;House system:</source>
        <translation>&amp;Huizenstelsel:</translation>
    </message>
    <message>
        <source>Sidereal, %1 ayanamsa</source>
        <translation>Siderisch, ayanamsa %1</translation>
    </message>
    <message>
        <source>Tropical</source>
        <translation>Tropisch</translation>
    </message>
    <message>
        <source>&amp;Zodiac:</source>
        <translation>&amp;Dierenriem:</translation>
    </message>
    <message>
        <source>Where the Swiss Ephemeris&apos; asteroid file reaches: 1800 to 2399</source>
        <translation>Waar het planetoïdenbestand van de Swiss Ephemeris reikt: 1800 tot 2399</translation>
    </message>
    <message>
        <source>&amp;Points:</source>
        <translation>&amp;Punten:</translation>
    </message>
    <message>
        <source>Aspects and orbs</source>
        <translation>Aspecten en orben</translation>
    </message>
    <message>
        <source>each aspect&apos;s own</source>
        <translation>die van elk aspect</translation>
    </message>
    <message>
        <source>The orb of every aspect with the Sun</source>
        <translation>De orb van elk aspect met de Zon</translation>
    </message>
    <message>
        <source>The orb of every aspect with the Moon (before the Sun&apos;s)</source>
        <translation>De orb van elk aspect met de Maan (vóór die van de Zon)</translation>
    </message>
    <message>
        <source>With the &amp;Sun:</source>
        <translation>Met de &amp;Zon:</translation>
    </message>
    <message>
        <source>With the &amp;Moon:</source>
        <translation>Met de &amp;Maan:</translation>
    </message>
    <message>
        <source>&amp;Defaults</source>
        <translation>&amp;Standaard</translation>
    </message>
    <message>
        <source>Koch houses, the tropical zodiac, no more points, astro.dat&apos;s aspects</source>
        <translation>Kochhuizen, de tropische dierenriem, geen extra punten, de aspecten van astro.dat</translation>
    </message>
</context>
<context>
    <name>zv::CompareDialog</name>
    <message>
        <source>Compare with precise</source>
        <translation>Vergelijken met precies</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Precise</source>
        <translation>Precies</translation>
    </message>
    <message>
        <source>Model − precise</source>
        <translation>Model − precies</translation>
    </message>
    <message>
        <source>The program&apos;s model against the Swiss Ephemeris at this moment, in arcminutes (the houses of both from the same house code, each from its own sidereal time)</source>
        <translation>Het model van het programma tegen de Swiss Ephemeris op dit moment, in boogminuten (de huizen van beide uit dezelfde huizencode, elk uit de eigen sterrentijd)</translation>
    </message>
</context>
<context>
    <name>zv::EventsWindow</name>
    <message>
        <source>&amp;Aspects</source>
        <translation>&amp;Aspecten</translation>
    </message>
    <message>
        <source>&amp;Ingresses</source>
        <translation>&amp;Tekenwisselingen</translation>
    </message>
    <message>
        <source>&amp;Stations</source>
        <translation>&amp;Stilstanden</translation>
    </message>
    <message>
        <source>&amp;Lunations</source>
        <translation>&amp;Maanfasen</translation>
    </message>
    <message>
        <source>&amp;Eclipses</source>
        <translation>&amp;Verduisteringen</translation>
    </message>
    <message>
        <source>&amp;Returns</source>
        <translation>&amp;Revoluties</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Gebeurtenissen</translation>
    </message>
    <message>
        <source>Aspects to Ascendant/&amp;MC</source>
        <translation>Aspecten tot Ascendant/M&amp;C</translation>
    </message>
    <message>
        <source>The aspects of the bodies to the Ascendant and the MC too</source>
        <translation>Ook de aspecten van de hemellichamen tot de ascendant en het MC</translation>
    </message>
    <message>
        <source>Local time</source>
        <translation>Plaatselijke tijd</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Gebeurtenis</translation>
    </message>
    <message>
        <source>Where</source>
        <translation>Waar</translation>
    </message>
    <message>
        <source>Around %1, %2</source>
        <translation>Rond %1, %2</translation>
    </message>
    <message>
        <source>tick the kinds of event to list</source>
        <translation>vink de soorten gebeurtenissen aan die u wilt zien</translation>
    </message>
    <message>
        <source>searching…</source>
        <translation>zoeken…</translation>
    </message>
    <message>
        <source>no event of the kinds ticked from %1 to %2</source>
        <translation>geen gebeurtenis van de aangevinkte soorten van %1 tot %2</translation>
    </message>
    <message>
        <source>the birth chart&apos;s progressions</source>
        <translation>de progressies van de geboortehoroscoop</translation>
    </message>
</context>
<context>
    <name>zv::FindPlaceWindow</name>
    <message>
        <source>Find place</source>
        <translation>Plaats zoeken</translation>
    </message>
    <message>
        <source>Loading the atlas…</source>
        <translation>De atlas wordt geladen…</translation>
    </message>
    <message>
        <source>No place in the atlas begins with that.</source>
        <translation>Geen plaats in de atlas begint zo.</translation>
    </message>
    <message>
        <source>Some lines of your places file %1 could not be read; the other places are found as the atlas&apos;s are.

%2</source>
        <translation>Enkele regels van uw plaatsenbestand %1 konden niet worden gelezen; de andere plaatsen worden gevonden zoals die van de atlas.

%2</translation>
    </message>
    <message>
        <source>Town, region or country, in any language</source>
        <translation>Stad, regio of land, in elke taal</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>Plaats</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Regio</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Land</translation>
    </message>
    <message>
        <source>People</source>
        <translation>Inwoners</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>Tijdzone</translation>
    </message>
    <message>
        <source>&amp;Add a place of your own...</source>
        <translation>Eigen plaats &amp;toevoegen...</translation>
    </message>
    <message>
        <source>A place of your own</source>
        <translation>Een eigen plaats</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Naam:</translation>
    </message>
    <message>
        <source>&amp;Region:</source>
        <translation>&amp;Regio:</translation>
    </message>
    <message>
        <source>&amp;Country:</source>
        <translation>&amp;Land:</translation>
    </message>
    <message>
        <source>&amp;Latitude:</source>
        <translation>&amp;Breedte:</translation>
    </message>
    <message>
        <source>L&amp;ongitude:</source>
        <translation>L&amp;engte:</translation>
    </message>
    <message>
        <source>&amp;Time zone:</source>
        <translation>&amp;Tijdzone:</translation>
    </message>
    <message>
        <source>degrees.minutes, north positive: 48.15, 48.15N</source>
        <translation>graden.minuten, noord positief: 48.15, 48.15N</translation>
    </message>
    <message>
        <source>degrees.minutes, east positive: 13.02, 13.02E</source>
        <translation>graden.minuten, oost positief: 13.02, 13.02E</translation>
    </message>
    <message>
        <source>IANA zone: Europe/Vienna</source>
        <translation>IANA-tijdzone: Europe/Vienna</translation>
    </message>
    <message>
        <source>A&amp;dd</source>
        <translation>Toe&amp;voegen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>your own</source>
        <translation>eigen</translation>
    </message>
    <message>
        <source>Type a town&apos;s name: %1 towns of the world, and your own.</source>
        <translation>Typ de naam van een stad: %1 steden van de wereld, en uw eigen plaatsen.</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Breedte</translation>
    </message>
    <message>
        <source>Longitude</source>
        <translation>Lengte</translation>
    </message>
    <message>
        <source>No town of the atlas lies within %1 km.</source>
        <translation>Geen stad van de atlas ligt binnen %1 km.</translation>
    </message>
    <message>
        <source>Nearest towns: </source>
        <translation>Dichtstbijzijnde steden: </translation>
    </message>
    <message>
        <source>The place cannot be added: %1.</source>
        <translation>De plaats kan niet worden toegevoegd: %1.</translation>
    </message>
    <message>
        <source>The place cannot be kept: %1.</source>
        <translation>De plaats kan niet worden bewaard: %1.</translation>
    </message>
</context>
<context>
    <name>zv::HelpBrowser</name>
    <message>
        <source>The help link %1 is not opened: the help opens only its own pages.</source>
        <translation>De koppeling %1 wordt niet geopend: de help opent alleen zijn eigen pagina&apos;s.</translation>
    </message>
    <message>
        <source>The help link %1 is not opened: %2.</source>
        <translation>De koppeling %1 wordt niet geopend: %2.</translation>
    </message>
</context>
<context>
    <name>zv::MainWindow</name>
    <message>
        <source>One day later</source>
        <translation>Eén dag later</translation>
    </message>
    <message>
        <source>One month later</source>
        <translation>Eén maand later</translation>
    </message>
    <message>
        <source>One year later</source>
        <translation>Eén jaar later</translation>
    </message>
    <message>
        <source>One hour later</source>
        <translation>Eén uur later</translation>
    </message>
    <message>
        <source>One minute later</source>
        <translation>Eén minuut later</translation>
    </message>
    <message>
        <source>One day earlier</source>
        <translation>Eén dag eerder</translation>
    </message>
    <message>
        <source>One month earlier</source>
        <translation>Eén maand eerder</translation>
    </message>
    <message>
        <source>One year earlier</source>
        <translation>Eén jaar eerder</translation>
    </message>
    <message>
        <source>One hour earlier</source>
        <translation>Eén uur eerder</translation>
    </message>
    <message>
        <source>One minute earlier</source>
        <translation>Eén minuut eerder</translation>
    </message>
    <message>
        <source>2 degrees west</source>
        <translation>2 graden naar het westen</translation>
    </message>
    <message>
        <source>2 degrees east</source>
        <translation>2 graden naar het oosten</translation>
    </message>
    <message>
        <source>2 degrees north</source>
        <translation>2 graden naar het noorden</translation>
    </message>
    <message>
        <source>2 degrees south</source>
        <translation>2 graden naar het zuiden</translation>
    </message>
    <message>
        <source>Help (F1)</source>
        <translation>Help (F1)</translation>
    </message>
    <message>
        <source>Date and time</source>
        <translation>Datum/Tijd</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>Positie</translation>
    </message>
    <message>
        <source>Longitude</source>
        <translation>Lengte</translation>
    </message>
    <message>
        <source>Time zone</source>
        <translation>Tijdzone</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Breedte</translation>
    </message>
    <message>
        <source>Ascendant/&amp;MC</source>
        <translation>Ascendant/&amp;MC</translation>
    </message>
    <message>
        <source>&amp;Houses</source>
        <translation>&amp;Huizen</translation>
    </message>
    <message>
        <source>&amp;Aspects</source>
        <translation>&amp;Aspecten</translation>
    </message>
    <message>
        <source>&amp;Fixed zodiac</source>
        <translation>&amp;Vaste dierenriem</translation>
    </message>
    <message>
        <source>&amp;Variant radii</source>
        <translation>&amp;Wisselende stralen</translation>
    </message>
    <message>
        <source>&amp;Precise positions</source>
        <translation>&amp;Precieze posities</translation>
    </message>
    <message>
        <source>The Swiss Ephemeris instead of the program&apos;s own model</source>
        <translation>De Zwitserse efemeride in plaats van het eigen model van het programma</translation>
    </message>
    <message>
        <source>F&amp;ind place...</source>
        <translation>Plaats &amp;zoeken...</translation>
    </message>
    <message>
        <source>Some of the program&apos;s own fonts are missing.</source>
        <translation>Enkele lettertypen van het programma ontbreken.</translation>
    </message>
    <message>
        <source>The help document %1 cannot be opened: %2.</source>
        <translation>Het helpdocument %1 kan niet worden geopend: %2.</translation>
    </message>
    <message>
        <source>Zodivex Help</source>
        <translation>Zodivex Help</translation>
    </message>
    <message>
        <source>&amp;Open chart...</source>
        <translation>Horoscoop &amp;openen...</translation>
    </message>
    <message>
        <source>&amp;Recent charts</source>
        <translation>&amp;Recente horoscopen</translation>
    </message>
    <message>
        <source>&amp;Save chart...</source>
        <translation>Horoscoop op&amp;slaan...</translation>
    </message>
    <message>
        <source>Save pic&amp;ture...</source>
        <translation>A&amp;fbeelding opslaan...</translation>
    </message>
    <message>
        <source>Save a&amp;nimation...</source>
        <translation>Anima&amp;tie opslaan...</translation>
    </message>
    <message>
        <source>chart</source>
        <translation>horoscoop</translation>
    </message>
    <message>
        <source>%1 is open. Of the file:
%2</source>
        <translation>%1 is geopend. Over het bestand:
%2</translation>
    </message>
    <message>
        <source>%1: an animation&apos;s name ends in .gif or .webp</source>
        <translation>%1: de naam van een animatie eindigt op .gif of .webp</translation>
    </message>
    <message>
        <source>Typed, not yet applied: Enter or leaving the box applies it</source>
        <translation>Getypt, nog niet toegepast: Enter of het vak verlaten past het toe</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Bestand</translation>
    </message>
    <message>
        <source>Ne&amp;w chart</source>
        <translation>&amp;Nieuwe horoscoop</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>Op&amp;slaan</translation>
    </message>
    <message>
        <source>Save &amp;as...</source>
        <translation>Opslaan &amp;als...</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>Afsl&amp;uiten</translation>
    </message>
    <message>
        <source>&amp;Chart</source>
        <translation>H&amp;oroscoop</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Keyboard shortcuts</source>
        <translation>&amp;Sneltoetsen</translation>
    </message>
    <message>
        <source>&amp;About Zodivex</source>
        <translation>&amp;Over Zodivex</translation>
    </message>
    <message>
        <source>New chart</source>
        <translation>Nieuwe horoscoop</translation>
    </message>
    <message>
        <source>precise positions</source>
        <translation>precieze posities</translation>
    </message>
    <message>
        <source>Zodivex %1

Horoscope charts that move through time.

</source>
        <translation>Zodivex %1

Horoscopen die door de tijd bewegen.

</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 opgeslagen</translation>
    </message>
    <message>
        <source>&amp;Zoom</source>
        <translation>Zo&amp;omen</translation>
    </message>
    <message>
        <source>&amp;The screen&apos;s</source>
        <translation>&amp;Van het scherm</translation>
    </message>
    <message>
        <source>The new zoom takes effect at the next start</source>
        <translation>De nieuwe zoom gaat in bij de volgende start</translation>
    </message>
    <message>
        <source>&amp;Compare with precise</source>
        <translation>Vergelij&amp;ken met precies</translation>
    </message>
    <message>
        <source>The program&apos;s model against the Swiss Ephemeris, body by body, in arcminutes</source>
        <translation>Het model van het programma tegen de Swiss Ephemeris, hemellichaam voor hemellichaam, in boogminuten</translation>
    </message>
    <message>
        <source>Chart s&amp;ettings...</source>
        <translation>Horoscoopinst&amp;ellingen...</translation>
    </message>
    <message>
        <source>The house system, the zodiac, more points, the aspects and orbs</source>
        <translation>Het huizenstelsel, de dierenriem, extra punten, de aspecten en orben</translation>
    </message>
    <message>
        <source>In the sidereal zodiac, %1 ayanamsa %2</source>
        <translation>In de siderische dierenriem, %1 ayanamsa %2</translation>
    </message>
    <message>
        <source>No contact with the birth chart</source>
        <translation>Geen aspect met de geboortehoroscoop</translation>
    </message>
    <message>
        <source>&amp;Birth chart</source>
        <translation>&amp;Geboortehoroscoop</translation>
    </message>
    <message>
        <source>&amp;Keep as birth chart</source>
        <translation>Als geboortehoroscoop &amp;bewaren</translation>
    </message>
    <message>
        <source>The chart shown now goes inside the wheel, the sky moves over it</source>
        <translation>De getoonde horoscoop komt binnen in het wiel; de hemel beweegt eroverheen</translation>
    </message>
    <message>
        <source>&amp;Open birth chart...</source>
        <translation>Geboortehoroscoop &amp;openen...</translation>
    </message>
    <message>
        <source>A birth chart from a chart file, inside the wheel</source>
        <translation>Een geboortehoroscoop uit een horoscoopbestand, binnen in het wiel</translation>
    </message>
    <message>
        <source>&amp;No birth chart</source>
        <translation>&amp;Geen geboortehoroscoop</translation>
    </message>
    <message>
        <source>The wheel of one chart again</source>
        <translation>Weer het wiel van één horoscoop</translation>
    </message>
    <message>
        <source>&amp;Transits</source>
        <translation>&amp;Transits</translation>
    </message>
    <message>
        <source>Outside: the sky at the moment and place the boxes show</source>
        <translation>Buiten: de hemel op het moment en de plaats in de vakken</translation>
    </message>
    <message>
        <source>&amp;Progressions</source>
        <translation>&amp;Progressies</translation>
    </message>
    <message>
        <source>Outside: the birth chart progressed to the moment, a day for each year of life</source>
        <translation>Buiten: de geboortehoroscoop geprogresseerd naar het moment, een dag voor elk levensjaar</translation>
    </message>
    <message>
        <source>&amp;Second person&apos;s chart...</source>
        <translation>Horoscoop van een tweede per&amp;soon...</translation>
    </message>
    <message>
        <source>Outside: another person&apos;s chart from a chart file</source>
        <translation>Buiten: de horoscoop van een ander uit een horoscoopbestand</translation>
    </message>
    <message>
        <source>The chart</source>
        <translation>De horoscoop</translation>
    </message>
    <message>
        <source>%1 is the birth chart</source>
        <translation>%1 is de geboortehoroscoop</translation>
    </message>
    <message>
        <source>the birth chart</source>
        <translation>de geboortehoroscoop</translation>
    </message>
    <message>
        <source>Inside: %1 (%2). Outside: the transits</source>
        <translation>Binnen: %1 (%2). Buiten: de transits</translation>
    </message>
    <message>
        <source>Inside: %1 (%2). Outside: its progression to the moment</source>
        <translation>Binnen: %1 (%2). Buiten: de progressie naar het moment</translation>
    </message>
    <message>
        <source>Inside: %1 (%2). Outside: %3</source>
        <translation>Binnen: %1 (%2). Buiten: %3</translation>
    </message>
    <message>
        <source>the second chart</source>
        <translation>de tweede horoscoop</translation>
    </message>
    <message>
        <source>With the birth chart:</source>
        <translation>Met de geboortehoroscoop:</translation>
    </message>
    <message>
        <source>&amp;Ingresses</source>
        <translation>&amp;Tekenwisselingen</translation>
    </message>
    <message>
        <source>&amp;Stations</source>
        <translation>&amp;Stilstanden</translation>
    </message>
    <message>
        <source>&amp;Lunations</source>
        <translation>&amp;Maanfasen</translation>
    </message>
    <message>
        <source>&amp;Eclipses</source>
        <translation>&amp;Verduisteringen</translation>
    </message>
    <message>
        <source>&amp;Returns</source>
        <translation>&amp;Revoluties</translation>
    </message>
    <message>
        <source>Ne&amp;xt event</source>
        <translation>Volgen&amp;de gebeurtenis</translation>
    </message>
    <message>
        <source>The chart to the next moment an event of the kinds ticked is exact</source>
        <translation>De horoscoop naar het volgende moment waarop een gebeurtenis van de aangevinkte soorten exact is</translation>
    </message>
    <message>
        <source>Previo&amp;us event</source>
        <translation>Vorige gebeurte&amp;nis</translation>
    </message>
    <message>
        <source>The chart to the last moment before it an event of the kinds ticked was exact</source>
        <translation>De horoscoop naar het laatste moment daarvoor waarop een gebeurtenis van de aangevinkte soorten exact was</translation>
    </message>
    <message>
        <source>Event &amp;list...</source>
        <translation>&amp;Lijst van gebeurtenissen...</translation>
    </message>
    <message>
        <source>The events around the chart&apos;s moment</source>
        <translation>De gebeurtenissen rond het moment van de horoscoop</translation>
    </message>
    <message>
        <source>Event &amp;kinds</source>
        <translation>Soorten ge&amp;beurtenissen</translation>
    </message>
    <message>
        <source>The aspects of the bodies to the Ascendant and the MC too</source>
        <translation>Ook de aspecten van de hemellichamen tot de ascendant en het MC</translation>
    </message>
    <message>
        <source>No event of the kinds ticked within ten years after this</source>
        <translation>Geen gebeurtenis van de aangevinkte soorten binnen tien jaar hierna</translation>
    </message>
    <message>
        <source>No event of the kinds ticked within ten years before this</source>
        <translation>Geen gebeurtenis van de aangevinkte soorten binnen tien jaar hiervoor</translation>
    </message>
    <message>
        <source>%1, exact at %2</source>
        <translation>%1, exact op %2</translation>
    </message>
    <message>
        <source>(The whole message, %1 lines, is under Show Details.)</source>
        <translation>(Het hele bericht, %1 regels, staat onder de details.)</translation>
    </message>
    <message>
        <source>Aspects to Ascendant/&amp;MC</source>
        <translation>Aspecten tot Ascendant/M&amp;C</translation>
    </message>
    <message>
        <source>Progressed: %1</source>
        <translation>Geprogresseerd: %1</translation>
    </message>
</context>
<context>
    <name>zv::Settings</name>
    <message>
        <source>The settings file %1 could not be read (%2). It has been set aside as %3, and Zodivex starts with its first settings.</source>
        <translation>Het instellingenbestand %1 kon niet worden gelezen (%2). Het is opzijgezet als %3, en Zodivex begint met de eerste instellingen.</translation>
    </message>
    <message>
        <source>The settings file %1 could not be read (%2), nor set aside. Zodivex starts with its first settings and will not change that file.</source>
        <translation>Het instellingenbestand %1 kon niet worden gelezen (%2) en ook niet opzijgezet. Zodivex begint met de eerste instellingen en laat dat bestand ongemoeid.</translation>
    </message>
    <message>
        <source>Neither HOME nor XDG_CONFIG_HOME names a folder, so Zodivex has no place to keep its settings: this run starts with its first settings and keeps none.</source>
        <translation>HOME noch XDG_CONFIG_HOME noemt een map, dus Zodivex heeft geen plaats voor zijn instellingen: deze keer begint het met de eerste instellingen en bewaart het er geen.</translation>
    </message>
    <message>
        <source>The settings cannot be kept in %1: %2.</source>
        <translation>De instellingen kunnen niet in %1 worden bewaard: %2.</translation>
    </message>
</context>
<context>
    <name>zv::ZoneQuestion</name>
    <message>
        <source>%1, when the clocks were set back.

Which is meant?</source>
        <translation>%1, toen de klok werd teruggezet.

Welke is bedoeld?</translation>
    </message>
</context>
</TS>
