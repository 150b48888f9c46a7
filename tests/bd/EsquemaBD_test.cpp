// The schema of a new gin database: every table and column the program reads, in the order its
// row-by-row reads expect, with the declared types the data layer turns into field types.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "ado/TraductorJet.h"
#include "bd/ConsultaNativa.h"
#include "bd/CrearBD.h"
#include "bd/IndicesAlAbrir.h"
#include "comun/BaseDatosPrueba.h"

namespace {

using prueba_bd::Ejecutar;
using prueba_bd::Filas;
using prueba_bd::Valor;

// Holds the schema of a new gin database against a list written by hand, then tries how its tables
// behave. TablasEsperadas is the shared source: tests walk it to compare names, order and types
// with SQLite's catalogue, and to choose the tables and columns they write to. The EsquemaBD
// fixture gives each test a database of its own, which it may fill, alter and break. The later
// tests strip tables, columns and indexes to imitate an older file and let the bd functions
// restore them; the last one translates the program's statements and has SQLite prepare them.
struct ColumnaEsperada {
    std::string nombre;
    std::string tipo;  // declared base type; empty for a computed view column
};
// The order of columnas matters: it is compared with the table's position by position, not by
// name.
struct TablaEsperada {
    std::string nombre;
    std::vector<ColumnaEsperada> columnas;
};

// Every table and column that the program's statements and record classes use.
const std::vector<TablaEsperada>& TablasEsperadas() {
    // Built on the first call and shared from then on. A column added to the schema goes in at the
    // same position as in its table, which is not always a matter of Id first: in Higrometros it
    // is the fourth. A new yes/no column or a new table with an Id also changes the counts 31 and
    // 28 that tests below expect.
    static const std::vector<TablaEsperada> tablas = {
        {"Configuracion_Impresos",
         {{"Id", "DOUBLE"},
          {"Numero_Documento", "TEXT"},
          {"Numero_Copias", "SHORT"},
          {"Previsualizar", "YESNO"},
          {"Dialogo_Impresion", "YESNO"},
          {"Usuario", "BYTE"},
          {"Fecha_Alta", "DATETIME"},
          {"Fecha_Modificacion", "DATETIME"}}},
        {"Personal_Desmotadora",
         {{"Id", "DOUBLE"},
          {"Id_Tercero", "DOUBLE"},
          {"Cargo", "TEXT"},
          {"En_Virtud_De", "TEXT"},
          {"Usuario", "BYTE"},
          {"Fecha_Alta", "DATETIME"},
          {"Fecha_Modificacion", "DATETIME"}}},
        {"Terceros",
         {{"Id", "DOUBLE"},
          {"Cif_Nif", "TEXT"},
          {"Codigo_Interno", "TEXT"},
          {"Es_Controlador", "YESNO"},
          {"Es_Transportista", "YESNO"},
          {"Extranjero", "YESNO"},
          {"Es_Personal_Desmotadora", "YESNO"},
          {"Es_Cultivador", "YESNO"},
          {"Nombre", "TEXT"},
          {"Codigo_Provincia", "TEXT"},
          {"Numero_Solicitud_Pago_Unico", "TEXT"},
          {"Codigo_Ine_Municipio", "TEXT"},
          {"Numero_Comunidad_Autonoma", "TEXT"},
          {"Primer_Apellido_Razon_Social", "TEXT"},
          {"Segundo_Apellido", "TEXT"},
          {"Direccion", "TEXT"},
          {"Codigo_Postal", "TEXT"},
          {"Telefono", "TEXT"},
          {"Fax", "TEXT"},
          {"Correo_Electronico", "TEXT"},
          {"Usuario", "BYTE"},
          {"Fecha_Alta", "DATETIME"},
          {"Fecha_Modificacion", "DATETIME"}}},
        {"Autorizados",
         {{"Id", "DOUBLE"},
          {"Id_Tercero_Autorizador", "DOUBLE"},
          {"Id_Tercero_Autorizado", "DOUBLE"},
          {"Cargo_Autorizado", "TEXT"},
          {"Usuario", "BYTE"},
          {"Fecha_Alta", "DATETIME"},
          {"Fecha_Modificacion", "DATETIME"}}},
        {"Usuarios",
         {{"Id", "DOUBLE"},
          {"Codigo", "TEXT"},
          {"Nombre", "TEXT"},
          {"Contraseña", "TEXT"},
          {"Pin", "LONG"},
          {"Activo", "YESNO"},
          {"Fecha_Ultima_Activacion", "DATETIME"},
          {"Fecha_Ultima_Desactivacion", "DATETIME"},
          {"Importacion_Exportacion", "YESNO"},
          {"Contabilidad_Productos", "YESNO"},
          {"Recepcion", "YESNO"},
          {"Productos_Desmotacion", "YESNO"},
          {"Configuracion", "YESNO"},
          {"Usuario", "BYTE"},
          {"Fecha_Alta", "DATETIME"},
          {"Fecha_Modificacion", "DATETIME"}}},
        {"Solicitudes_Terceros",
         {{"Id", "DOUBLE"},
          {"Apellido1", "TEXT"},
          {"Apellido2", "TEXT"},
          {"Nombre", "TEXT"},
          {"Cif_Nif", "TEXT"},
          {"Numero_Solicitud_Pago_Unico", "TEXT"}}},
        {"ContratosTerceros",
         {{"Id", "DOUBLE"},
          {"CifNif", "TEXT"},
          {"Contrato", "TEXT"},
          {"Fecha_Contrato", "DATETIME"},
          {"KilosContratados", "DOUBLE"},
          {"Adenda", "YESNO"},
          {"Numero_Paquete", "LONG"},
          {"Usuario", "BYTE"},
          {"Fecha_Alta", "DATETIME"},
          {"Fecha_Modificacion", "DATETIME"}}},
        {"AdendasContratos",
         {{"Id", "DOUBLE"},
          {"Id_Contrato", "DOUBLE"},
          {"Numero_Adenda", "LONG"},
          {"Kilos_Adenda", "DOUBLE"},
          {"Fecha_Adenda", "DATETIME"},
          {"Usuario", "BYTE"},
          {"Fecha_Alta", "DATETIME"},
          {"Fecha_Modificacion", "DATETIME"}}},
        {"Configuracion_Almacenes",
         {{"Id", "DOUBLE"},
          {"Codigo_Almacen", "TEXT"},
          {"Denominacion_Almacen", "TEXT"},
          {"Direccion_Almacen", "TEXT"},
          {"Codigo_Postal_Almacen", "TEXT"},
          {"Codigo_Provincia", "TEXT"},
          {"Codigo_Ine_Municipio", "TEXT"},
          {"Usuario", "BYTE"},
          {"Fecha_Alta", "DATETIME"},
          {"Fecha_Modificacion", "DATETIME"}}},
        {"Entregas",
         {{"Id", "DOUBLE"},
          {"Id_Tercero_Controlador", "DOUBLE"},
          {"Id_Tercero_Transportista", "DOUBLE"},
          {"Id_Relacion_Entrada", "DOUBLE"},
          {"Id_Tercero_Personal_Desmotadora", "DOUBLE"},
          {"Codigo_Centro_Recepcion", "TEXT"},
          {"Id_Tercero_Cont_Calidad", "DOUBLE"},
          {"Codigo_Desmotadora_Origen", "TEXT"},
          {"Numero_Entrega", "TEXT"},
          {"Peso_Bruto", "LONG"},
          {"Numero_Documento_Calidad", "LONG"},
          {"Tara_Vehiculo", "LONG"},
          {"Tara_Sacos", "LONG"},
          {"Peso_Neto", "LONG"},
          {"Fecha_Recepcion", "DATETIME"},
          {"Hora_Recepcion", "DATETIME"},
          {"Procedencia", "TEXT"},
          {"Color", "TEXT"},
          {"Grado", "TEXT"},
          {"Hebra", "TEXT"},
          {"Rendimiento", "TEXT"},
          {"Otros", "TEXT"},
          {"Tipo_Embalaje", "TEXT"},
          {"Tipo_Recoleccion", "TEXT"},
          {"Matricula_Vehiculo_Traccion", "TEXT"},
          {"Matricula_Contenedor", "TEXT"},
          {"Tipo_Entrega", "TEXT"},
          {"Entrega_Multiple", "YESNO"},
          {"Numero_Paquete_SSCC", "LONG"},
          {"Numero_Paquete", "LONG"},
          {"Identificador_Jaula", "TEXT"},
          {"Observaciones_Transporte", "TEXT"},
          {"Humedad", "DOUBLE"},
          {"Sano_Cabal_Comercial", "YESNO"},
          {"Plasticos", "YESNO"},
          {"Boleta_Anulada", "YESNO"},
          {"Impurezas", "DOUBLE"},
          {"Usuario", "BYTE"},
          {"Fecha_Alta", "DATETIME"},
          {"Fecha_Modificacion", "DATETIME"},
          {"Importada_Orvania", "LONG"}}},
        {"Entregas_Borradas",
         {{"Id", "DOUBLE"},
          {"Codigo_Centro_Recepcion", "TEXT"},
          {"Numero_Entrega", "TEXT"},
          {"Fecha_Recepcion", "DATETIME"},
          {"Id_Tercero_Cultivador", "DOUBLE"},
          {"Cultivador", "TEXT"},
          {"Numero_Documento_Calidad", "LONG"},
          {"Peso_Bruto", "LONG"},
          {"Peso_Neto", "LONG"},
          {"Usuario", "BYTE"},
          {"Fecha_Alta", "DATETIME"},
          {"Fecha_Descarte", "DATETIME"},
          {"Usuario_Descarte", "BYTE"}}},
        {"Cultivadores_Entrega",
         {{"Id", "DOUBLE"},
          {"Id_Tercero_Autorizado", "DOUBLE"},
          {"Id_Tercero_Cultivador", "DOUBLE"},
          {"Id_Entrega", "DOUBLE"},
          {"Comunidad_Autonoma", "TEXT"},
          {"Peso_Neto", "LONG"},
          {"Cultivador_Sin_Solicitud", "YESNO"},
          {"NumeroContrato1", "TEXT"},
          {"NumeroContrato2", "TEXT"},
          {"KilosContrato1", "DOUBLE"},
          {"KilosContrato2", "DOUBLE"},
          {"Usuario", "BYTE"},
          {"Fecha_Alta", "DATETIME"},
          {"Fecha_Modificacion", "DATETIME"},
          {"Numero_Solicitud_Pago_Unico", "TEXT"}}},
        {"Cultivadores_Sin_Solicitud",
         {{"Id", "DOUBLE"},
          {"Id_Tercero", "DOUBLE"},
          {"Id_Firmante", "DOUBLE"},
          {"Id_Entrega", "DOUBLE"},
          {"Fecha", "TEXT"},
          {"Orden", "LONG"}}},
        {"Ultimo_Orden_Sin_Solicitud", {{"Ultimo_Orden", "LONG"}}},
        {"Ficheros_Paquetes",
         {{"Tipo_Paquete", "TEXT"},
          {"Numero_Paquete", "LONG"},
          {"Carpeta", "TEXT"},
          {"Nombrado", "YESNO"},
          {"Avisado", "YESNO"},
          {"Fecha_Alta", "DATETIME"}}},
        {"Paquetes_Importados",
         {{"Tipo_Paquete", "TEXT"},
          {"Numero_Paquete", "LONG"},
          {"Fecha_Emision_Paquete", "DATETIME"},
          {"Fecha_Alta", "DATETIME"}}},
        {"Relacion_De_Entradas",
         {{"Id", "DOUBLE"},
          {"Numero_Relacion", "TEXT"},
          {"Codigo_Centro_Recepcion", "TEXT"},
          {"Fecha_Relacion", "DATETIME"},
          {"Numero_Entregas", "LONG"},
          {"Peso_Total", "LONG"},
          {"Id_Tercero_Desmotadora", "DOUBLE"},
          {"Id_Tercero_Controlador", "DOUBLE"},
          {"Numero_Paquete", "LONG"},
          {"Numero_Paquete_SSCC", "LONG"},
          {"Usuario", "BYTE"},
          {"Fecha_Alta", "DATETIME"},
          {"Fecha_Modificacion", "DATETIME"}}},
        {"Contabilidad_Algodon",
         {{"Id", "DOUBLE"},
          {"Fecha_Asiento", "DATETIME"},
          {"Entrada_Salida", "TEXT"},
          {"Concepto", "TEXT"},
          {"Cantidad", "LONG"},
          {"Id_Libro_Contabilidad", "DOUBLE"},
          {"Id_Relacion_Entrada", "DOUBLE"},
          {"Usuario", "BYTE"},
          {"Fecha_Alta", "DATETIME"},
          {"Fecha_Modificacion", "DATETIME"}}},
        {"Libro_Contabilidad_Algodon",
         {{"Id", "DOUBLE"},
          {"Fecha", "DATETIME"},
          {"Numero_Hoja", "TEXT"},
          {"Total_Hoja_Salidas", "LONG"},
          {"Total_Hoja_Entradas", "LONG"},
          {"Acumulado_Anterior_Salidas", "LONG"},
          {"Acumulado_Anterior_Entradas", "LONG"},
          {"Existencias", "LONG"},
          {"Id_Personal_Desmotadora", "DOUBLE"},
          {"Numero_Paquete_SSCC", "LONG"},
          {"Usuario", "BYTE"},
          {"Fecha_Alta", "DATETIME"},
          {"Fecha_Modificacion", "DATETIME"}}},
        {"Cierre_del_Dia",
         {{"Id", "DOUBLE"},
          {"Id_Primer_Anticipo", "DOUBLE"},
          {"Id_Segundo_Anticipo", "DOUBLE"},
          {"Id_Ayuda", "DOUBLE"},
          {"Fecha_Cierre", "DATETIME"},
          {"Usuario", "BYTE"},
          {"Numero_Paquete_SSCC", "LONG"},
          {"Fecha_Alta", "DATETIME"},
          {"Fecha_Modificacion", "DATETIME"}}},
        {"Paquetes",
         {{"Id", "DOUBLE"},
          {"Tipo_Paquete", "TEXT"},
          {"Exportacion", "YESNO"},
          {"Numero_Paquete", "LONG"},
          {"Descripcion_Paquete", "TEXT"},
          {"Usuario", "BYTE"},
          {"Fecha_Alta", "DATETIME"},
          {"Fecha_Modificacion", "DATETIME"},
          {"Fecha_Emision_Paquete", "DATETIME"},
          {"Registro_Oculto", "YESNO"}}},
        {"Balas",
         {{"Id", "DOUBLE"},
          {"Tren_Desmotado", "TEXT"},
          {"Numero_Bala", "TEXT"},
          {"Tipo_Bala", "TEXT"},
          {"Fecha_Creacion", "DATETIME"},
          {"Turno_Desmotacion", "TEXT"},
          {"Peso_Neto", "LONG"},
          {"Peso_Bruto", "LONG"},
          {"Peso_Arpillera", "LONG"},
          {"Modificacion_Peso_Neto", "LONG"},
          {"Fecha_Modificacion_Peso", "DATETIME"},
          {"Id_Lote", "DOUBLE"},
          {"Id_Higrometro", "DOUBLE"},
          {"Id_Hoja_Libro_Balas", "DOUBLE"},
          {"Humedad", "SINGLE"},
          {"Numero_Paquete", "LONG"},
          {"Numero_Paquete_SSCC", "LONG"},
          {"Usuario", "BYTE"},
          {"Fecha_Alta", "DATETIME"},
          {"Fecha_Modificacion", "DATETIME"}}},
        {"Lotes",
         {{"Id", "DOUBLE"},
          {"Tren_Desmotado", "TEXT"},
          {"Numero_Lote", "TEXT"},
          {"Tipo_Bala", "TEXT"},
          {"Fecha_Creacion", "DATETIME"},
          {"Peso", "LONG"},
          {"Grado", "TEXT"},
          {"Sistema_Desmotado", "TEXT"},
          {"Numero_Balas", "LONG"},
          {"Id_Tercero_Personal_Desmotadora", "DOUBLE"},
          {"Numero_Paquete", "LONG"},
          {"Numero_Paquete_SSCC", "LONG"},
          {"Usuario", "BYTE"},
          {"Fecha_Alta", "DATETIME"},
          {"Fecha_Modificacion", "DATETIME"},
          {"Fecha_Mod_Lote", "DATETIME"}}},
        {"Hojas_Libro_Balas",
         {{"Id", "DOUBLE"},
          {"Numero_Hoja", "TEXT"},
          {"Tren_Desmotado", "TEXT"},
          {"Id_Tercero_Personal_Desmotadora", "DOUBLE"},
          {"Fecha_Creacion", "DATETIME"},
          {"Numero_Balas_Hoja", "LONG"},
          {"Peso_Hoja", "LONG"},
          {"Numero_Balas_Acumuladas", "LONG"},
          {"Peso_Acumulado", "LONG"},
          {"Diferencias_Repeso", "LONG"},
          {"Fecha_Repeso", "DATETIME"},
          {"Numero_Paquete_SSCC", "LONG"},
          {"Usuario", "BYTE"},
          {"Fecha_Alta", "DATETIME"},
          {"Fecha_Modificacion", "DATETIME"}}},
        {"Higrometros",
         {{"Descripcion_Higrometro", "TEXT"},
          {"Valor_Maximo", "DOUBLE"},
          {"Valor_Minimo", "DOUBLE"},
          {"Id", "DOUBLE"},
          {"Usuario", "BYTE"},
          {"Fecha_Alta", "DATETIME"},
          {"Fecha_Modificacion", "DATETIME"}}},
        {"Stock_Balas",
         {{"Id", "DOUBLE"},
          {"Numero_Bala", "TEXT"},
          {"Salida", "YESNO"},
          {"Tipo", "TEXT"},
          {"Origen", "TEXT"},
          {"Peso_Entrada", "DOUBLE"},
          {"Peso_Salida", "DOUBLE"},
          {"Usuario", "BYTE"},
          {"Fecha_Alta", "DATETIME"},
          {"Fecha_Modificacion", "DATETIME"}}},
        {"Contabilidad_Balas",
         {{"Id", "DOUBLE"},
          {"Numero_Bala", "TEXT"},
          {"Tipo", "TEXT"},
          {"Origen", "TEXT"},
          {"Origen_Produccion", "TEXT"},
          {"Peso", "DOUBLE"},
          {"Id_Productos", "DOUBLE"},
          {"Usuario", "BYTE"},
          {"Fecha_Alta", "DATETIME"},
          {"Fecha_Modificacion", "DATETIME"}}},
        {"Productos_Desmotacion",
         {{"Id", "DOUBLE"},
          {"Numero_Albaran", "TEXT"},
          {"Fecha_Asiento", "DATETIME"},
          {"Entrada_Salida", "TEXT"},
          {"Tipo_Producto", "TEXT"},
          {"Concepto", "TEXT"},
          {"Produccion", "TEXT"},
          {"Cantidad", "LONG"},
          {"Cantidad_Origen", "LONG"},
          {"Origen_Produccion", "TEXT"},
          {"Numero_Balas", "LONG"},
          {"Id_Libro_Balas", "DOUBLE"},
          {"Id_Libro_Productos", "DOUBLE"},
          {"Id_Tercero", "DOUBLE"},
          {"Usuario", "BYTE"},
          {"Fecha_Alta", "DATETIME"},
          {"Fecha_Modificacion", "DATETIME"}}},
        {"Libro_Productos_Desmotacion",
         {{"Id", "DOUBLE"},
          {"Fecha", "DATETIME"},
          {"Numero_Hoja", "TEXT"},
          {"Tipo_Producto", "TEXT"},
          {"Total_Hoja_Salidas", "LONG"},
          {"Total_Hoja_Entradas", "LONG"},
          {"Total_Balas_Salidas", "LONG"},
          {"Total_Balas_Entradas", "LONG"},
          {"Acumulado_Anterior_Salidas", "LONG"},
          {"Acumulado_Anterior_Entradas", "LONG"},
          {"Existencias", "LONG"},
          {"Acumulado_Balas_Salidas", "LONG"},
          {"Acumulado_Balas_Entradas", "LONG"},
          {"Existencias_Balas", "LONG"},
          {"Id_Personal_Desmotadora", "DOUBLE"},
          {"Numero_Paquete_SSCC", "LONG"},
          {"Usuario", "BYTE"},
          {"Fecha_Alta", "DATETIME"},
          {"Fecha_Modificacion", "DATETIME"}}},
        {"Grado_Lotes",
         {{"Id", "DOUBLE"},
          {"Grado", "TEXT"},
          {"Usuario", "BYTE"},
          {"Fecha_Alta", "DATETIME"},
          {"Fecha_Modificacion", "DATETIME"}}},
        {"Configuracion_VEXA_Desmotadora",
         {{"Id", "DOUBLE"},
          {"Campaña", "TEXT"},
          {"Codigo_Factoria", "TEXT"},
          {"Codigo_Factoria_Extra", "TEXT"},
          {"TipoBD", "LONG"},
          {"VersionBD", "TEXT"},
          {"UltimoParcheBD", "LONG"},
          {"Denominacion_Factoria", "TEXT"},
          {"Direccion_Factoria", "TEXT"},
          {"Codigo_Provincia", "TEXT"},
          {"Codigo_Ine_Municipio", "TEXT"},
          {"Codigo_Postal_Factoria", "TEXT"},
          {"Cif_Nif_Empresa", "TEXT"},
          {"Nombre_Empresa", "TEXT"},
          {"Direccion_Empresa", "TEXT"},
          {"Codigo_Provincia_Empresa", "TEXT"},
          {"Codigo_Ine_Municipio_Empresa", "TEXT"},
          {"Codigo_Postal_Empresa", "TEXT"},
          {"Numero_Trenes_Desmotado", "LONG"},
          {"E_Mail_Paquetes", "TEXT"},
          {"Envio_E_Mail_Automatico", "YESNO"},
          {"Directorio_FicherosIMPEXP", "TEXT"},
          {"Aceites_Automatico", "YESNO"},
          {"Borras_Automatico", "YESNO"},
          {"Fibrilla_Automatico", "YESNO"},
          {"Linters_Automatico", "YESNO"},
          {"Semillas_Automatico", "YESNO"},
          {"Porcentaje_Aceites", "DOUBLE"},
          {"Porcentaje_Borras", "DOUBLE"},
          {"Porcentaje_Fibrilla", "DOUBLE"},
          {"Porcentaje_Linters", "DOUBLE"},
          {"Porcentaje_Semillas", "DOUBLE"},
          {"Rendimiento_Teorico_Desmotacion", "DOUBLE"},
          {"Trabajar_Con_Brutos_En_Balas", "YESNO"},
          {"Kilos_Brutos_Max", "TEXT"},
          {"Margen_Tara_Vehiculos", "LONG"},
          {"Porcentaje_humedad", "DOUBLE"},
          {"Porcentaje_impurezas", "DOUBLE"},
          {"Fecha_Limite", "DATETIME"},
          {"Usuario", "BYTE"},
          {"Fecha_Modificacion", "DATETIME"}}},
        {"Provincias", {{"Codigo_Provincia", "TEXT"}, {"Descripcion", "TEXT"}}},
        {"Municipios_Ine",
         {{"Codigo_Provincia", "TEXT"}, {"Codigo_Ine_Municipio", "TEXT"}, {"Descripcion", "TEXT"}}},
        {"Comunidades_Autonomas", {{"Codigo_Comunidad", "TEXT"}, {"Descripcion", "TEXT"}}},
        {"Factoria_Almacen",
         {{"Codigo_Factoria_Almacen", "TEXT"}, {"Denominacion", "TEXT"}, {"F_A", "TEXT"}}},
        {"Clave_Seguridad_Factoria",
         {{"Registro", "LONG"}, {"Huella", "TEXT"}, {"Usuario", "BYTE"}, {"Fecha_Modificacion", "DATETIME"}}},
        {"Vehiculos_diferencias",
         {{"Matricula_Vehiculo_Traccion", "TEXT"},
          {"Matricula_Contenedor", "TEXT"},
          {"Identificador_Jaula", "TEXT"},
          {"MAXIMO", ""},
          {"MINIMO", ""}}},
    };
    // Safe to hand out by reference, since the static list lives until the program ends.
    return tablas;
}

// Reduces a declared type to the word the list uses, by stopping at the first bracket or blank and
// turning the rest into capitals: Text(50) becomes TEXT. An empty type stays empty.
std::string TipoBase(const std::string& tipo) {
    std::string r;
    for (char c : tipo) {
        if (c == '(' || c == ' ') break;
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a char beyond ASCII can have.
        r += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return r;
}

// The database is made when the fixture is built, once per test, so a test may drop tables or
// leave rows behind without upsetting another.
class EsquemaBD : public ::testing::Test {
protected:
    // The handle belongs to the connection inside base: it is good while the fixture lives and
    // must not be closed by a test.
    sqlite3* db() { return base.Conexion().Nativo(); }
    comun::BaseDatosPrueba base;
};

TEST_F(EsquemaBD, CadaTablaTieneSusColumnasEnOrdenYConSuTipo) {
    for (const auto& t : TablasEsperadas()) {
        SCOPED_TRACE(t.nombre);
        // cid is the column's position in the table; sorting by it makes the index in the loop
        // below the same on both sides.
        auto columnas =
            Filas(db(), "SELECT name, type FROM pragma_table_info('" + t.nombre + "') ORDER BY cid");
        // Has to be an ASSERT: the loop uses one index for both lists and would run past the end
        // of the shorter expected one.
        ASSERT_EQ(columnas.size(), t.columnas.size());
        for (std::size_t i = 0; i < columnas.size(); ++i) {
            EXPECT_EQ(*columnas[i][0], t.columnas[i].nombre) << "columna " << i;
            // An empty type in the list marks a computed column of the view, which has no declared
            // type to compare; its name and place are still checked.
            if (!t.columnas[i].tipo.empty()) {
                EXPECT_EQ(TipoBase(columnas[i][1].value_or("")), t.columnas[i].tipo) << t.columnas[i].nombre;
            }
        }
    }
}

// The test above finds what is missing or different; this one finds what is there without being in
// the list.
TEST_F(EsquemaBD, NoHayTablasNiVistasDeMas) {
    std::set<std::string> esperadas, reales;
    for (const auto& t : TablasEsperadas()) esperadas.insert(t.nombre);
    // SQLite's internal tables show up in sqlite_master as well, so a schema that used
    // AUTOINCREMENT, or a file on which ANALYZE had been run, would bring in a name that the list
    // lacks.
    for (const auto& f : Filas(db(), "SELECT name FROM sqlite_master WHERE type IN ('table', 'view')"))
        reales.insert(*f[0]);
    EXPECT_EQ(reales, esperadas);
}

// Row Ids are 11-digit doubles made by the program, never SQLite's own row numbers.
TEST_F(EsquemaBD, IdEsClaveDoubleQueRechazaRepetidos) {
    // Counts the tables really tried, so a query that stopped finding the Id columns cannot let
    // the test pass with nothing done.
    int tablasConId = 0;
    for (const auto& t : TablasEsperadas()) {
        // pk is the column's place within the primary key, counted from 1, and 0 for a column
        // outside it.
        auto id = Filas(db(), "SELECT type, pk FROM pragma_table_info('" + t.nombre + "') WHERE name = 'Id'");
        // Some tables and the view have no Id, Provincias for one, and are passed over.
        if (id.empty()) continue;
        SCOPED_TRACE(t.nombre);
        ++tablasConId;
        EXPECT_EQ(*id[0][0], "DOUBLE");
        EXPECT_EQ(*id[0][1], "1");
        // Gives nothing but the Id, so in these tables the other columns must take NULL or have a
        // default; a NOT NULL without one would stop the test here.
        Ejecutar(db(), "INSERT INTO " + t.nombre + " (Id) VALUES (29635200000)");
        // Just INTEGER PRIMARY KEY makes a column SQLite's row number. A DOUBLE key is an ordinary
        // column with a unique index, and that index refuses the repeated value.
        EXPECT_THROW(Ejecutar(db(), "INSERT INTO " + t.nombre + " (Id) VALUES (29635200000)"),
                     std::runtime_error);
        // The .0 at the end shows that the value is held as a real number; an integer would read
        // back without it.
        EXPECT_EQ(*Valor(db(), "SELECT Id FROM " + t.nombre + " WHERE Id = 29635200000"), "29635200000.0");
        // 12 digits hold exactly too (the parked rows of the growers import).
        Ejecutar(db(), "INSERT INTO " + t.nombre + " (Id) VALUES (929635200000)");
        // Searched by equality, which works because a double holds whole numbers exactly up to 2
        // to the power 53, a number of 16 digits.
        EXPECT_EQ(*Valor(db(), "SELECT COUNT(*) FROM " + t.nombre + " WHERE Id = 929635200000"), "1");
    }
    // The number of tables in the list that have an Id. It has to follow when such a table is
    // added or taken away.
    EXPECT_EQ(tablasConId, 28);
}

// Texts compare without regard to case: codes and names typed in any case find each other.
TEST_F(EsquemaBD, LosTextosSeComparanSinMayusculas) {
    // One value is stored in small letters and the other in mixed case, and both are searched in
    // capitals, so a match needs a comparison that ignores case.
    Ejecutar(db(),
             "INSERT INTO Terceros (Id, Cif_Nif, Primer_Apellido_Razon_Social) VALUES (1, 'b12345678', "
             "'Algodones')");
    EXPECT_EQ(*Valor(db(), "SELECT COUNT(*) FROM Terceros WHERE Cif_Nif = 'B12345678'"), "1");
    EXPECT_EQ(*Valor(db(), "SELECT COUNT(*) FROM Terceros WHERE Primer_Apellido_Razon_Social = 'ALGODONES'"),
              "1");
    for (const auto& t : TablasEsperadas())
        for (const auto& c : t.columnas)
            if (c.tipo == "TEXT" && t.nombre != "Vehiculos_diferencias") {
                auto sql = Valor(db(), "SELECT sql FROM sqlite_master WHERE name = '" + t.nombre + "'");
                // Stops here if the table is not found, since the next line reads through the
                // optional.
                ASSERT_TRUE(sql);
                // Relies on how the schema is laid out: a column per line, indented by four
                // blanks. The line break in front and the blank behind keep Codigo_Provincia from
                // matching within Codigo_Provincia_Empresa. Laying the schema out in another way
                // breaks this search, not the database.
                auto pos = sql->find("\n    " + c.nombre + " ");
                ASSERT_NE(pos, std::string::npos) << t.nombre << "." << c.nombre;
                // Starts one past pos, because pos is itself the line break before the name and
                // would be found at once. The declaration ends at the comma or, for the last
                // column, at the end of its line.
                auto fin = sql->find_first_of(",\n", pos + 1);
                // Cutting the text at fin matters: without it, the collation of a later column
                // would count for one that lacks it.
                EXPECT_NE(sql->substr(pos, fin - pos).find("COLLATE ES"), std::string::npos)
                    << t.nombre << "." << c.nombre;
            }
}

struct ColumnaSiNo {
    std::string tabla, columna;
};

// Drawn from the expected list, so a yes/no column added there is tried by the test below without
// naming it again.
std::vector<ColumnaSiNo> ColumnasSiNo() {
    std::vector<ColumnaSiNo> r;
    for (const auto& t : TablasEsperadas())
        for (const auto& c : t.columnas)
            if (c.tipo == "YESNO") r.push_back({t.nombre, c.nombre});
    return r;
}

// Booleans are stored as -1 and 0; statements such as "UPDATE Stock_Balas SET Salida = 1"
// and rows that leave a flag out must still read back -1 and 0.
TEST_F(EsquemaBD, LasColumnasSiNoGuardanMenosUnoOCero) {
    // escrito is put into the SQL as it stands, so NULL is the keyword and 'S' brings its own
    // quotes; leido is the text read back.
    struct Caso {
        const char* escrito;
        const char* leido;
    };
    // 0 and NULL end up as 0, and the other values end up as -1, including a text that is no
    // number.
    const Caso casos[] = {{"1", "-1"}, {"5", "-1"}, {"-1", "-1"}, {"0", "0"}, {"NULL", "0"}, {"'S'", "-1"}};
    const auto columnas = ColumnasSiNo();
    // Guards against an empty or shortened list, over which the loop would pass without trying
    // anything.
    ASSERT_EQ(columnas.size(), 31u);
    // One transaction for the whole loop: 31 columns times 19 writes make 589, and each would
    // otherwise be committed to disk on its own.
    Ejecutar(db(), "BEGIN");
    // Raised before each use, so no two rows share a key, even where several yes/no columns belong
    // to one table.
    double id = 30000000000;
    for (const auto& c : columnas) {
        SCOPED_TRACE(c.tabla + "." + c.columna);
        // A row is named by its Id; the package files' table, which has none, by its number (with the
        // other columns its rows require).
        const bool sinId = c.tabla == "Ficheros_Paquetes";
        const std::string clave = sinId ? "Numero_Paquete" : "Id";
        // The texts columna and valor bring their own leading comma, so both can be empty when the
        // flag is to be left out. For Stock_Balas and the value 5 it gives INSERT INTO Stock_Balas
        // (Id, Salida) VALUES (30000000002, 5), if that is the number in turn.
        const auto insertar = [&](const std::string& fila, const std::string& columna,
                                  const std::string& valor) {
            // The two extra columns of Ficheros_Paquetes come last in both lists; names and values
            // must keep the same order.
            Ejecutar(db(), "INSERT INTO " + c.tabla + " (" + clave + columna +
                               (sinId ? ", Tipo_Paquete, Carpeta" : "") + ") VALUES (" + fila + valor +
                               (sinId ? ", '02', '/p'" : "") + ")");
        };
        for (const auto& caso : casos) {
            SCOPED_TRACE(caso.escrito);
            // The cast is needed because to_string on a double would write six decimals, as in
            // 30000000001.000000.
            std::string fila = std::to_string(static_cast<long long>(++id));
            // First way in: the value arrives with the insert.
            insertar(fila, ", " + c.columna, std::string(", ") + caso.escrito);
            const std::string donde = " WHERE " + clave + " = " + fila;
            EXPECT_EQ(*Valor(db(), "SELECT " + c.columna + " FROM " + c.tabla + donde), caso.leido);
            // After the insert the row may already hold -1. Setting it to 0 first means that a -1
            // read afterwards comes from the update under test.
            Ejecutar(db(), "UPDATE " + c.tabla + " SET " + c.columna + " = 0" + donde);
            // Second way in: the same value through an UPDATE, which the insert's conversion does
            // not cover and which needs its own.
            Ejecutar(db(), "UPDATE " + c.tabla + " SET " + c.columna + " = " + caso.escrito + donde);
            EXPECT_EQ(*Valor(db(), "SELECT " + c.columna + " FROM " + c.tabla + donde), caso.leido);
        }
        // Left out of an insert: false.
        std::string fila = std::to_string(static_cast<long long>(++id));
        // With both texts empty the statement names the key, plus the required columns of the
        // package table, and leaves the flag to its default.
        insertar(fila, "", "");
        EXPECT_EQ(*Valor(db(), "SELECT " + c.columna + " FROM " + c.tabla + " WHERE " + clave + " = " + fila),
                  "0");
    }
    Ejecutar(db(), "COMMIT");
}

// The data layer refuses a text longer than its column, so each column must take the longest value
// the windows and the package import store in it.
TEST_F(EsquemaBD, LosTextosMasLargosQueSeGuardanCabenEnSuColumna) {
    // valor is a std::string and not a pointer because several cases build a text of a given
    // length from one repeated letter.
    struct Caso {
        const char* tabla;
        const char* columna;
        std::string valor;
    };
    // The blank at the end of the Numero_Albaran value counts: it makes 15 characters, and the
    // value must come back with it. Cases that share a table and a column differ in their value
    // and are saved as separate rows.
    const Caso casos[] = {
        // centre codes: typed up to 6 characters, proposed "100" after "99"
        {"Configuracion_Almacenes", "Codigo_Almacen", "100"},
        {"Configuracion_Almacenes", "Codigo_Almacen", "ABC123"},
        {"Entregas", "Codigo_Centro_Recepcion", "ABC123"},
        {"Relacion_De_Entradas", "Codigo_Centro_Recepcion", "ABC123"},
        // bale codes of product entries: taken as typed, up to 10 characters
        {"Stock_Balas", "Numero_Bala", "0110012345"},
        {"Contabilidad_Balas", "Numero_Bala", "0110012345"},
        {"Productos_Desmotacion", "Numero_Albaran", "ALB-0000000001 "},
        {"Productos_Desmotacion", "Concepto", std::string(80, 'C')},
        {"Contabilidad_Algodon", "Concepto", std::string(75, 'C')},
        {"Entregas", "Observaciones_Transporte", std::string(250, 'O')},
        {"Entregas", "Identificador_Jaula", std::string(30, 'J')},
        {"Entregas", "Procedencia", "ABCDEFGHIJ"},
        {"Terceros", "Cif_Nif", "A123456789012"},
        {"Terceros", "Direccion", std::string(75, 'D')},
        {"Usuarios", "Nombre", std::string(30, 'N')},
    };
    // Holds the last Id used: the save writes id + 1 and the line after it catches up, so the
    // first row is 29635200001.
    double id = 29635200000;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tabla) + "." + c.columna + " = " + c.valor);
        // The width check runs when the field is written, so the whole save is watched.
        EXPECT_NO_THROW({
            ado::Recordset rs;
            rs.Open(c.tabla, base.Conexion(), ado::adOpenKeyset, ado::adLockOptimistic);
            rs.AddNew();
            rs.Fields("Id").Value(vb::Variant(id + 1));
            rs.Fields(c.columna).Value(vb::Variant(c.valor));
            rs.Update();
        });
        // Kept outside the watched block, so the Id moves on even when the save has thrown and the
        // query below looks for the row that was meant.
        ++id;
        // Read through SQLite and compared whole, so a value cut short would show. Comparing
        // optionals lets a row that was not saved fail as empty instead of being dereferenced.
        EXPECT_EQ(Valor(db(), std::string("SELECT ") + c.columna + " FROM " + c.tabla +
                                  " WHERE Id = " + std::to_string(static_cast<long long>(id))),
                  std::optional<std::string>(c.valor));
    }
}

// The same through the program's own statements, as the data layer runs them.
TEST_F(EsquemaBD, LasSentenciasDelProgramaDejanMenosUno) {
    // Both flags start at 0, so the -1 expected at the end can only come from the two updates.
    Ejecutar(db(), "INSERT INTO Stock_Balas (Id, Numero_Bala, Salida) VALUES (29635200000, '01100125', 0)");
    Ejecutar(db(),
             "INSERT INTO ContratosTerceros (Id, CifNif, Contrato, Adenda) VALUES (29635200100, '12345678Z', "
             "'01000001', 0)");
    // Goes through the connection's Execute, not the native handle, so the statement takes the
    // road that the program's own statements take.
    base.Conexion().Execute("UPDATE Stock_Balas SET Salida = 1 WHERE Numero_Bala = '01100125'");
    // Here the flag is written with the word true instead of a number, and it has to reach the
    // same stored value.
    base.Conexion().Execute("Update ContratosTerceros set Adenda = true where Id = 29635200100");
    // No condition is needed, as the table holds the one row inserted above.
    EXPECT_EQ(*Valor(db(), "SELECT Salida FROM Stock_Balas"), "-1");
    EXPECT_EQ(*Valor(db(), "SELECT Adenda FROM ContratosTerceros"), "-1");
    // Reading -1 is not enough: a condition that compares with -1 must find the row too, so the
    // stored value has to be the number.
    EXPECT_EQ(*Valor(db(), "SELECT COUNT(*) FROM Stock_Balas WHERE Salida = -1"), "1");
}

// The next declaration number is MAX(Orden) + 1: it must count past 9 although the program writes text.
TEST_F(EsquemaBD, ElOrdenDeLasCartasCuentaComoNumero) {
    // The number goes in quoted, as text, and the column's type must turn it into a number. Kept
    // as text, 9 would be greater than 10, the maximum would stick at 9 and the next number would
    // be 10 again and again.
    for (const char* orden : {"8", "9", "10"})
        Ejecutar(db(), std::string("INSERT INTO Cultivadores_Sin_Solicitud (Id, Orden, Fecha) VALUES (") +
                           orden + ", '" + orden + "', '15/10/2023')");
    EXPECT_EQ(*Valor(db(), "SELECT MAX(Orden) FROM Cultivadores_Sin_Solicitud"), "10");
    // Valor takes the first row, so this checks that sorting goes by number as well: 10, 9, 8.
    EXPECT_EQ(*Valor(db(), "SELECT Orden FROM Cultivadores_Sin_Solicitud ORDER BY Orden DESC"), "10");
    // The date is held as written, because this column is a text and not a DATETIME like the dates
    // of other tables.
    EXPECT_EQ(*Valor(db(), "SELECT Fecha FROM Cultivadores_Sin_Solicitud WHERE Id = 10"), "15/10/2023");
}

// A file made before a table existed gets it, with its indexes and the triggers of its yes/no columns,
// when a workstation opens it; a file that has it is left alone.
TEST_F(EsquemaBD, UnaTablaQueFaltaSeAnadeConSusIndicesYDisparadores) {
    // Dropping a table takes its indexes and triggers with it. The index of
    // Cultivadores_Sin_Solicitud is dropped alone, from a table that stays, so it is a gap that
    // adding tables does not fill.
    Ejecutar(db(),
             "DROP TABLE Ultimo_Orden_Sin_Solicitud; DROP TABLE Paquetes; DROP TABLE Ficheros_Paquetes; "
             "DROP INDEX Cultivadores_Sin_Solicitud_Orden");
    EXPECT_EQ(bd::AnadirTablasQueFaltan(base.Conexion()), 3);
    // The second call must find nothing to do, since opening a file that is up to date goes
    // through the same check.
    EXPECT_EQ(bd::AnadirTablasQueFaltan(base.Conexion()), 0);
    // Just the index dropped by itself is still missing: those of the three tables must have come
    // back with them, or the count would be higher.
    EXPECT_EQ(bd::AnadirIndicesQueFaltan(base.Conexion()), 1);
    // Writing 1 and reading -1 shows that the triggers of the new table were made, not the table
    // alone.
    Ejecutar(db(), "INSERT INTO Paquetes (Id, Exportacion) VALUES (1, 1)");
    EXPECT_EQ(*Valor(db(), "SELECT Exportacion FROM Paquetes"), "-1");
    Ejecutar(db(), "INSERT INTO Ultimo_Orden_Sin_Solicitud (Ultimo_Orden) VALUES (7)");
    EXPECT_EQ(*Valor(db(), "SELECT Ultimo_Orden FROM Ultimo_Orden_Sin_Solicitud"), "7");
    // Leaves Nombrado and Avisado out, so the next check sees their defaults.
    Ejecutar(db(),
             "INSERT INTO Ficheros_Paquetes (Tipo_Paquete, Numero_Paquete, Carpeta) VALUES ('02', 1, '/p')");
    // The two flags joined: 0 and 0 give 00. A NULL in either would make the whole result NULL.
    EXPECT_EQ(*Valor(db(), "SELECT Nombrado || Avisado FROM Ficheros_Paquetes"), "00");
    // The same type and number with another folder is refused, so the folder is no part of what
    // makes a package unique.
    EXPECT_THROW(Ejecutar(db(),
                          "INSERT INTO Ficheros_Paquetes (Tipo_Paquete, Numero_Paquete, Carpeta) "
                          "VALUES ('02', 1, '/q')"),
                 std::exception)
        << "one row per package";
}

// A file whose tables were made before a column existed gets it at the table's end when a workstation
// opens it, its rows without a value (a yes/no column with its default and its triggers); a file that
// has it is left alone, and what the rows held stays.
TEST_F(EsquemaBD, UnaColumnaQueFaltaSeAnadeAlFinalDeSuTabla) {
    // SQLite refuses to drop a column that a trigger or an index still uses, so those of Plasticos
    // go first. The row is inserted before, with a value in Importada_Orvania, to see what becomes
    // of existing rows.
    Ejecutar(db(),
             "INSERT INTO Entregas (Id, Numero_Entrega, Importada_Orvania) VALUES (1, '000001', -1); ALTER "
             "TABLE Entregas DROP COLUMN Importada_Orvania; DROP TRIGGER Entregas_Plasticos_si_no_alta; DROP "
             "TRIGGER Entregas_Plasticos_si_no_cambio; DROP INDEX IF EXISTS Entregas_Plasticos; ALTER TABLE "
             "Entregas DROP COLUMN Plasticos");
    // Two columns of one table are missing, and the count is of columns, not of tables.
    EXPECT_EQ(bd::AnadirColumnasQueFaltan(base.Conexion()), 2);
    EXPECT_EQ(bd::AnadirColumnasQueFaltan(base.Conexion()), 0);
    const auto columnas = Filas(db(), "SELECT name FROM pragma_table_info('Entregas') ORDER BY cid");
    // Must stop the test when it fails: with fewer than two rows, size() - 2 would wrap round to a
    // huge index.
    ASSERT_GE(columnas.size(), 2u);
    // In the order the table's file declares them.
    EXPECT_EQ(*columnas[columnas.size() - 2][0], "Plasticos");
    EXPECT_EQ(*columnas.back()[0], "Importada_Orvania");
    // ifnull is needed because a NULL would turn the whole joined text into NULL. The expected
    // text says that the delivery number was kept, the origin is unknown since its -1 went with
    // the column, and the yes/no column took its default 0.
    EXPECT_EQ(*Valor(db(),
                     "SELECT Numero_Entrega || ':' || ifnull(Importada_Orvania, 'nada') || ':' || "
                     "Plasticos FROM Entregas"),
              "000001:nada:0");
    // The insert trigger was dropped with the old column, so reading -1 for a written 1 shows that
    // it was made again.
    Ejecutar(db(), "INSERT INTO Entregas (Id, Plasticos) VALUES (2, 1)");
    EXPECT_EQ(*Valor(db(), "SELECT Plasticos FROM Entregas WHERE Id = 2"), "-1");
    // The same for the update trigger, on the row that was there before the column came back.
    Ejecutar(db(), "UPDATE Entregas SET Plasticos = 5 WHERE Id = 1");
    EXPECT_EQ(*Valor(db(), "SELECT Plasticos FROM Entregas WHERE Id = 1"), "-1");
}

// A gin file an older build made, opened: the deliveries' origin column at their table's end, unknown for
// the rows it holds, the table of loads deleted to be typed again, and the index of the deliveries by
// register sheet and day in place of the one by sheet alone.
TEST_F(EsquemaBD, UnFicheroAnteriorGanaLoQueLeFaltaAlAbrirse) {
    // Builds the older state from a new file: a column, a table and an index are taken away, and
    // the former index on the register sheet alone is put in.
    Ejecutar(db(),
             "INSERT INTO Entregas (Id, Numero_Entrega) VALUES (1, '000001'); ALTER TABLE Entregas DROP "
             "COLUMN Importada_Orvania; DROP TABLE Entregas_Borradas; DROP INDEX Entregas_Relacion_Fecha; "
             "CREATE INDEX Entregas_Id_Relacion_Entrada ON Entregas (Id_Relacion_Entrada)");
    // Gives the names in order with a blank after each, which is why the expected texts end in
    // one. An old and a new index side by side would show as two names.
    const auto indices = [&] {
        std::string r;
        for (const auto& f : Filas(db(),
                                   "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE "
                                   "'Entregas_%Relacion%' ORDER BY name"))
            r += *f[0] + " ";
        return r;
    };
    // Makes sure of the starting point; without it the check after the update could pass on a file
    // that had never been changed back.
    EXPECT_EQ(indices(), "Entregas_Id_Relacion_Entrada ");
    // Opened twice: the second time there is nothing left to add or replace, and the outcome must
    // be the same.
    for (int vez = 0; vez < 2; ++vez) {
        bd::ActualizarIndicesAlAbrir(base.Conexion());
        // The single name proves both halves of the exchange: the new index was made and the
        // former one dropped.
        EXPECT_EQ(indices(), "Entregas_Relacion_Fecha ");
        // The existing row must keep NULL, meaning unknown, and not get a 0 that would read as a
        // known answer.
        EXPECT_EQ(*Valor(db(), "SELECT ifnull(Importada_Orvania, 'nada') FROM Entregas"), "nada");
        // As many columns as the expected list gives this table, so it came back whole.
        EXPECT_EQ(*Valor(db(), "SELECT count(*) FROM pragma_table_info('Entregas_Borradas')"), "13");
        // The condition on the name leaves out the index SQLite makes by itself for a primary key;
        // the four counted are those the schema declares.
        EXPECT_EQ(*Valor(db(),
                         "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = "
                         "'Entregas_Borradas' AND name NOT LIKE 'sqlite_%'"),
                  "4");
    }
}

// The view takes the loads of one vehicle together and keeps those whose tares differ. 1234BCD
// with 5200 and 5500 comes out with its highest and lowest; 9999XYZ, with 6000 twice, does not.
TEST_F(EsquemaBD, LaVistaDeVehiculosDaLosDeTarasDistintas) {
    // Id, tractor plate, container plate and tare. The container of 9999XYZ is an empty text, not
    // NULL, as is the cage of the four rows.
    const char* entregas[][4] = {{"1", "1234BCD", "R5678BCD", "5200"},
                                 {"2", "1234BCD", "R5678BCD", "5500"},
                                 {"3", "9999XYZ", "", "6000"},
                                 {"4", "9999XYZ", "", "6000"}};
    for (auto& e : entregas)
        Ejecutar(db(),
                 std::string("INSERT INTO Entregas (Id, Matricula_Vehiculo_Traccion, Matricula_Contenedor, "
                             "Identificador_Jaula, Tara_Vehiculo) VALUES (") +
                     e[0] + ", '" + e[1] + "', '" + e[2] + "', '', " + e[3] + ")");
    auto filas = Filas(db(),
                       "SELECT Matricula_Vehiculo_Traccion, Matricula_Contenedor, MAXIMO, MINIMO FROM "
                       "Vehiculos_diferencias");
    // The checks below read the first row, so an empty result has to end the test here.
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(*filas[0][0], "1234BCD");
    EXPECT_EQ(*filas[0][1], "R5678BCD");
    EXPECT_EQ(*filas[0][2], "5500");
    EXPECT_EQ(*filas[0][3], "5200");
}

// Every statement the program runs names only tables and columns that exist.
TEST_F(EsquemaBD, CadaSentenciaDelProgramaSePreparaSobreLaBaseNueva) {
    // The folder comes from a macro set by the build, so the test does not depend on where it is
    // started from.
    std::ifstream f(std::string(VEXA_CORPUS_DIR) + "/sentencias-jet.tsv");
    // A missing file must fail at this point; otherwise the loop would read nothing and report the
    // path less clearly through the count.
    ASSERT_TRUE(f) << VEXA_CORPUS_DIR;
    std::string linea;
    std::getline(f, linea);  // header
    int total = 0;
    // Failures are gathered instead of ending the test, so one run shows all the statements that a
    // schema change has broken.
    std::vector<std::string> fallos;
    while (std::getline(f, linea)) {
        // The statement is what follows the second tab, further tabs included. When the first tab
        // is missing, a + 1 wraps to 0 and the second search finds nothing either.
        auto a = linea.find('\t'), b = linea.find('\t', a + 1);
        // Lines with fewer than two tabs, blank ones among them, hold no statement and stay out of
        // the total.
        if (a == std::string::npos || b == std::string::npos) continue;
        std::string sentencia = linea.substr(b + 1);
        // Counted before the translation, so a statement that cannot be translated is still part
        // of the total in the final message.
        ++total;
        std::string nativa;
        try {
            // The statements are written for Jet, so they are translated as the data layer does it
            // before SQLite sees them. A statement the translator rejects is listed apart and not
            // prepared.
            nativa = ado::TraducirJet(sentencia);
        } catch (const std::exception& e) {
            fallos.push_back("traducción: " + sentencia + " -> " + e.what());
            continue;
        }
        sqlite3_stmt* st = nullptr;
        // Preparing compiles the statement without running it: unknown tables and columns are
        // found, nothing is written, and parameters need no values. That lets updates and deletes
        // go through on the same database in turn.
        if (sqlite3_prepare_v2(db(), nativa.c_str(), -1, &st, nullptr) != SQLITE_OK)
            fallos.push_back(sentencia + "\n    " + nativa + "\n    -> " + sqlite3_errmsg(db()));
        // Reached after a failed prepare too, when st is null; sqlite3_finalize does nothing with
        // a null pointer.
        sqlite3_finalize(st);
    }
    // A lower bound, so a cut or badly split file cannot pass by having few statements to try.
    EXPECT_GT(total, 300);
    std::ostringstream lista;
    for (const auto& x : fallos) lista << x << "\n";
    // Lists the failures with the original, its translation and SQLite's message, so the cause can
    // be told apart: a wrong translation or a name the schema lacks.
    EXPECT_TRUE(fallos.empty()) << fallos.size() << " de " << total << ":\n" << lista.str();
}

}  // namespace
