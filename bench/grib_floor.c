/* The floor of the forecast-grid bench: ecCodes reads the file field by field
 * (multi-field messages on, as the importer reads NCEP's files) and decodes
 * the values of only the fields the importer decodes: gh of every isobaric
 * level at the validity times given, and u, v and t of the levels given.
 * Nothing is interpolated; the sum of the values is printed so that none of
 * the decoding can be left out.
 *
 *   grib_floor FILE YYYYMMDDHHMM [YYYYMMDDHHMM] -- LEVEL...
 */
#include <eccodes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    long times[2];
    int ntimes = 0, first_level = 0;
    for (int i = 2; i < argc; ++i) {
        if (strcmp(argv[i], "--") == 0) {
            first_level = i + 1;
            break;
        }
        if (ntimes < 2) times[ntimes++] = atol(argv[i]);
    }
    if (argc < 4 || ntimes == 0 || first_level == 0) return 2;
    FILE* f = fopen(argv[1], "rb");
    if (!f) return 1;
    codes_grib_multi_support_on(NULL);
    double sum = 0;
    double* values = NULL;
    size_t room = 0;
    int err = 0, decoded = 0;
    codes_handle* h;
    while ((h = codes_handle_new_from_file(NULL, f, PRODUCT_GRIB, &err)) != NULL) {
        char name[32], type[64];
        size_t len = sizeof name;
        long level = 0, date = 0, hhmm = 0;
        codes_get_string(h, "shortName", name, &len);
        len = sizeof type;
        codes_get_string(h, "typeOfLevel", type, &len);
        codes_get_long(h, "level", &level);
        codes_get_long(h, "validityDate", &date);
        codes_get_long(h, "validityTime", &hhmm);
        const long when = date * 10000 + hhmm;
        int wanted = strcmp(type, "isobaricInhPa") == 0 &&
                     (when == times[0] || (ntimes > 1 && when == times[1]));
        if (wanted && strcmp(name, "gh") != 0) {
            int at_level = 0;
            if (strcmp(name, "u") == 0 || strcmp(name, "v") == 0 || strcmp(name, "t") == 0)
                for (int i = first_level; i < argc; ++i) at_level |= atol(argv[i]) == level;
            wanted = at_level;
        }
        if (wanted) {
            size_t n = 0;
            codes_get_size(h, "values", &n);
            if (n > room) {
                free(values);
                values = malloc(n * sizeof *values);
                room = n;
            }
            if (codes_get_double_array(h, "values", values, &n) != 0) return 1;
            for (size_t k = 0; k < n; k += 97) sum += values[k];
            ++decoded;
        }
        codes_handle_delete(h);
    }
    fclose(f);
    free(values);
    printf("%d fields decoded, %g\n", decoded, sum);
    return err == 0 ? 0 : 1;
}
