/*
 * The constant table that leads from a name people write to the GeoNames id of its city and to the
 * name the atlas shows for it, handed out as one read-only view. An id may stand in several rows,
 * since a city can have more than one other name: Leningrad and Petrograd both lead to 498817. The
 * rows are not in alphabetical order, so a look-up has to scan the view or build an index of its
 * own; a binary search would miss names.
 */
#include "places/other_names.h"

#include <iterator>

namespace zv {
namespace {

// Former names first by country, then other names and short forms.
constexpr OtherCityName kOtherNames[] = {
    {"Bombay", 1275339, "Mumbai"},
    {"Madras", 1264527, "Chennai"},
    {"Calcutta", 1275004, "Kolkata"},
    {"Bangalore", 1277333, "Bengaluru"},
    {"Poona", 1259229, "Pune"},
    {"Benares", 1253405, "Varanasi"},
    {"Cawnpore", 1267995, "Kanpur"},
    {"Simla", 1256237, "Shimla"},
    {"Baroda", 1253573, "Vadodara"},
    {"Allahabad", 1278994, "Prayagraj"},
    {"Thiruvananthapuram", 1254163, "Trivandrum"},
    {"Peking", 1816670, "Beijing"},
    {"Canton", 1809858, "Guangzhou"},
    {"Nanking", 1799962, "Nanjing"},
    {"Tientsin", 1792947, "Tianjin"},
    {"Chungking", 1814906, "Chongqing"},
    {"Mukden", 2034937, "Shenyang"},
    {"Tsingtao", 1797929, "Qingdao"},
    {"Saigon", 1566083, "Ho Chi Minh City"},
    {"Rangoon", 1298824, "Yangon"},
    {"Dacca", 1185241, "Dhaka"},
    {"Leningrad", 498817, "Saint Petersburg"},
    {"Petrograd", 498817, "Saint Petersburg"},
    {"Stalingrad", 472757, "Volgograd"},
    {"Tsaritsyn", 472757, "Volgograd"},
    {"Sverdlovsk", 1486209, "Yekaterinburg"},
    {"Gorky", 520555, "Nizhny Novgorod"},
    {"Kuibyshev", 499099, "Samara"},
    {"Königsberg", 554234, "Kaliningrad"},
    {"Constantinople", 745044, "Istanbul"},
    {"Angora", 323786, "Ankara"},
    {"Adrianople", 747712, "Edirne"},
    {"Salonica", 734077, "Thessaloniki"},
    {"Danzig", 3099434, "Gdansk"},
    {"Breslau", 3081368, "Wroclaw"},
    {"Stettin", 3083829, "Szczecin"},
    {"Posen", 3088171, "Poznan"},
    {"Lemberg", 702550, "Lviv"},
    {"Kiev", 703448, "Kyiv"},
    {"Odesa", 698740, "Odessa"},
    {"Dnipropetrovsk", 709930, "Dnipro"},
    {"Pressburg", 3060972, "Bratislava"},
    {"Laibach", 3196359, "Ljubljana"},
    {"Agram", 3186886, "Zagreb"},
    {"Fiume", 3191648, "Rijeka"},
    {"Reval", 588409, "Tallinn"},
    {"Memel", 598098, "Klaipėda"},
    {"Karl-Marx-Stadt", 2940132, "Chemnitz"},
    {"Christiania", 3143244, "Oslo"},
    {"Erivan", 616052, "Yerevan"},
    {"Frunze", 1528675, "Bishkek"},
    {"Stalinabad", 1221874, "Dushanbe"},
    {"Ashkhabad", 162183, "Ashgabat"},
    {"Alma-Ata", 1526384, "Almaty"},
    {"Léopoldville", 2314302, "Kinshasa"},
    {"Elisabethville", 922704, "Lubumbashi"},
    {"Stanleyville", 212730, "Kisangani"},
    {"Lourenço Marques", 1040652, "Maputo"},
    {"Fort-Lamy", 2427123, "N'Djamena"},
    {"New York City", 5128581, "New York"},
    {"NYC", 5128581, "New York"},
    {"Washington DC", 4140963, "Washington D.C."},
    {"LA", 5368361, "Los Angeles"},
    {"CDMX", 3530597, "Mexico City"},
    {"México D.F.", 3530597, "Mexico City"},
    {"Ciudad de México", 3530597, "Mexico City"},
    {"'s-Gravenhage", 2747373, "The Hague"},
    {"Frankfurt/Main", 2925533, "Frankfurt am Main"},
};

}  // namespace

// The span points straight at the constant array, so nothing is copied and both the rows and their
// strings stay valid for the whole run.
std::span<const OtherCityName> OtherCityNames() {
    // The span takes its length from the array itself, so a row can be added or removed above
    // without a count to change here. A caller that compares names must fold case itself, as the
    // table holds "NYC" in capitals.
    return kOtherNames;
}

}  // namespace zv
